#pragma once
#include <string>

namespace engine {

// A linked GLSL ES program. Needs a current GL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; the error names the program and quotes the driver's log. `defines`
    // (lines such as "#define X\n") go right after each source's #version line, so one source
    // makes several programs, each without the work it does not need.
    std::string Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      const char* defines = "");
    unsigned id() const { return program_; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned program_ = 0;
};

}  // namespace engine
