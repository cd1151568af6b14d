#pragma once

#include <string>

#include "platform/render/Gl.h"

namespace qm::gl {

/// A linked shader program. Compile and link errors are logged with the
/// program's name and the driver's message; a failed program is not `ok()`
/// and drawing with it is skipped by its owner.
class Program {
public:
    Program() = default;
    Program(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;

    bool ok() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void Use() const;
    GLint Uniform(const char* name) const;

private:
    GLuint id_ = 0;
};

/// A buffer object that grows (never shrinks) to hold what it is given.
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Create(GLenum target);
    GLuint id() const { return id_; }
    /// Binds the buffer and replaces its contents with `bytes` bytes of `data`.
    void Upload(const void* data, std::size_t bytes);

private:
    GLuint id_ = 0;
    GLenum target_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace qm::gl
