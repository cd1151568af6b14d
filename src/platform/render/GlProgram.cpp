/*
 * Wraps shader programs and growing buffers in owning objects that release their GL names on
 * destruction. A program is compiled stage by stage, linked, and stored in id_ only once
 * everything has worked, so a zero id_ marks failure. All calls go through api(), so Load must
 * come first, and the context must still be current when these objects are destroyed.
 */
#include "platform/render/GlProgram.h"

#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace qm::gl {
namespace {

// Returns 0 on failure, after logging the driver's message and deleting the shader; otherwise the
// caller owns the returned shader.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const Api& g = api();
    GLuint shader = g.CreateShader(stage);
    g.ShaderSource(shader, 1, &source, nullptr);
    g.CompileShader(shader);
    GLint status = 0;
    g.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        GLint length = 0;
        g.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so text.data() is a valid empty string even when the driver
        // reports no log.
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        g.GetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error("Shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + text.data());
        g.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::Program(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    const Api& g = api();
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) g.DeleteShader(vs);
        if (fs) g.DeleteShader(fs);
        return;
    }
    GLuint program = g.CreateProgram();
    g.AttachShader(program, vs);
    g.AttachShader(program, fs);
    g.LinkProgram(program);
    // An attached shader is only flagged here; GL frees it when the program goes.
    g.DeleteShader(vs);
    g.DeleteShader(fs);
    GLint status = 0;
    g.GetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        GLint length = 0;
        g.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        g.GetProgramInfoLog(program, length, nullptr, text.data());
        Log::Error("Shader '" + name + "' does not link: " + text.data());
        g.DeleteProgram(program);
        return;
    }
    id_ = program;
}

Program::~Program() {
    if (id_) api().DeleteProgram(id_);
}

// Zeroing the source keeps its destructor from deleting the program that moved here.
Program::Program(Program&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        if (id_) api().DeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Program::Use() const { api().UseProgram(id_); }
GLint Program::Uniform(const char* name) const { return api().GetUniformLocation(id_, name); }

StreamBuffer::~StreamBuffer() {
    if (id_) api().DeleteBuffers(1, &id_);
}

void StreamBuffer::Create(GLenum target) {
    target_ = target;
    api().GenBuffers(1, &id_);
}

// Capacity only rises: 1000 bytes into a new buffer reserve 1500, a later 1400 fit, and 1600
// reserve 2400.
void StreamBuffer::Upload(const void* data, std::size_t bytes) {
    const Api& g = api();
    g.BindBuffer(target_, id_);
    if (bytes > capacity_) {
        // Grow by half again so a slowly rising count does not reallocate every frame.
        capacity_ = bytes + bytes / 2;
        g.BufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) g.BufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace qm::gl
