#include "platform/render/Gl.h"

#include <string>

#include "platform/core/Log.h"

namespace qm::gl {
namespace {
Api& Mutable() {
    static Api table;
    return table;
}
}  // namespace

bool Load(ProcLoader loader) {
    Api loaded;
    // Function pointers arrive as void*; the cast through reinterpret_cast is the
    // documented way to turn them into callable types on POSIX systems.
#define QM_GL_LOAD(type, name)                                                                     \
    loaded.name = reinterpret_cast<type>(loader("gl" #name));                                      \
    if (!loaded.name) {                                                                            \
        Log::Error("OpenGL: the driver has no gl" #name "; an OpenGL 3.3 core context is needed"); \
        return false;                                                                              \
    }
    QM_GL_FUNCTIONS(QM_GL_LOAD)
#undef QM_GL_LOAD
    Mutable() = loaded;
    return true;
}

const Api& api() { return Mutable(); }

}  // namespace qm::gl
