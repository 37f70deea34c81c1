// Leak-checker settings of this test binary: allocations that the GL driver, fontconfig and
// D-Bus (which SDL's X11 driver starts) keep for the whole process are theirs, as is what
// fontconfig's reinitialisation in the font-less test leaves behind.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
