/*
 * Compiles and links a vertex and fragment shader pair, reporting failure as text and success as
 * an empty string, with the later steps skipped once one has failed.
 */
#include "engine/gles/GlProgram.h"

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Hands the shader object out even when compiling fails, so Build has to delete it.
std::string Compile(GLenum type, const char* source, const char* defines, GLuint& out) {
    out = glCreateShader(type);
    // The #version line must stay first.
    std::string text = source;
    size_t lineEnd = text.find('\n');
    // A source without a newline gets the defines at its very end.
    text.insert(lineEnd == std::string::npos ? text.size() : lineEnd + 1, defines);
    const char* full = text.c_str();
    glShaderSource(out, 1, &full, nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    GLint len = 0;
    glGetShaderiv(out, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still reads as an empty string.
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(out, len, nullptr, log.data());
    return std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

std::string GlProgram::Build(const char* name, const char* vs, const char* fs, const char* defines) {
    GLuint v = 0, f = 0;
    std::string err = Compile(GL_VERTEX_SHADER, vs, defines, v);
    if (err.empty()) err = Compile(GL_FRAGMENT_SHADER, fs, defines, f);
    if (err.empty()) {
        program_ = glCreateProgram();
        glAttachShader(program_, v);
        glAttachShader(program_, f);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint len = 0;
            glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
            std::vector<char> log(size_t(len > 1 ? len : 1));
            glGetProgramInfoLog(program_, len, nullptr, log.data());
            err = std::string("link: ") + log.data();
        }
    }
    // A shader attached to a program is only marked for deletion and lives as long as the program,
    // so this suits success and failure alike.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return err.empty() ? err : std::string(name) + " program: " + err;
}

// Gives -1 for a name the linked program does not use; glUniform calls ignore that location.
int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

}  // namespace engine
