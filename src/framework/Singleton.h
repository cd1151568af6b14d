#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Find.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace qm {

namespace detail {
template <class T>
concept NamesItsManager = requires {
    std::string_view{T::kManagerName};
};
}  // namespace detail

/// The name a missing T is reported under: its own type name, or for an
/// interface that a lower layer sees a manager through, the manager's
/// (`T::kManagerName`), so the setup error names what the scene lacks.
template <class T>
constexpr std::string_view ManagerName() {
    if constexpr (detail::NamesItsManager<T>) {
        return T::kManagerName;
    } else {
        return TypeName<T>();
    }
}

/// Base of the scene managers, one of each per scene. A manager becomes
/// known only when somebody asks for it: `instance()` searches the loaded
/// scenes the first time (and again once the cached one has been destroyed
/// with its scene), then costs a handle check. A miss is remembered with the
/// engine's ManagerGeneration(): until a manager is attached, cloned or
/// shown somewhere, or a scene is built, asking again does not search again
/// (it still logs), so a scene without a manager never pays for a scan per
/// access.
///
/// `Base` lets a manager implement an interface that is itself a singleton:
/// a fighter in `combat/` finds the battle overlay as `FighterOverlay`
/// without including it, while the overlay's own callers find `CombatUI`.
template <class T, class Base = Component>
class Singleton : public Base {
public:
    /// The loaded scenes' active T, or nullptr after logging "Can't find T!".
    /// Callers skip their call when it is missing: that is a setup error of
    /// the scene, never a crash.
    static T* instance() {
        T* found = Lookup();
        if (!found) Log::Error("Can't find " + std::string(ManagerName<T>()) + "!");
        return found;
    }

    /// Like instance(), without the complaint: for callers to which a
    /// missing T is a normal case (a sandbox scene without a profile).
    static T* FindInstance() { return Lookup(); }

    bool IsSceneManager() const override { return true; }

private:
    static T* Lookup() {
        if (T* cached = _instance.Get()) return cached;
        const std::uint64_t generation = ManagerGeneration();
        if (_missedAt == generation) return nullptr;
        _instance = FindObjectOfType<T>();
        T* found = _instance.Get();
        _missedAt = found ? 0 : generation;
        return found;
    }

    static inline Ref<T> _instance;
    static inline std::uint64_t _missedAt = 0;  // the generation of the last miss; 0 after a hit
};

}  // namespace qm
