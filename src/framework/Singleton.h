#pragma once

#include <string>

#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace qm {

/// Base of the scene managers, one of each per scene. A manager becomes
/// known only when somebody asks for it: `instance()` searches the loaded
/// scenes the first time (and again once the cached one has been destroyed
/// with its scene), then costs a handle check.
template <class T>
class Singleton : public Component {
public:
    /// The loaded scenes' active T, or nullptr after logging "Can't find T!".
    /// Callers skip their call when it is missing: that is a setup error of
    /// the scene, never a crash.
    static T* instance() {
        if (T* cached = _instance.Get()) return cached;
        _instance = FindObjectOfType<T>();
        if (!_instance) Log::Error("Can't find " + std::string(TypeName<T>()) + "!");
        return _instance.Get();
    }

private:
    static inline Ref<T> _instance;
};

}  // namespace qm
