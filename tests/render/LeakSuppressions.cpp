// Leak-checker settings of this test binary: allocations that the GL driver and fontconfig keep
// for the whole process (and fontconfig's reinitialisation in the font-less test) are theirs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libfontconfig.so\n";
}
