#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class Component;
class Object;
class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

/// A handle slot: which live engine object an index names, and the
/// generation that makes handles to earlier occupants of the slot read empty.
struct HandleId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    constexpr bool operator==(const HandleId&) const = default;
};

namespace detail {
// One slot of the process-wide handle table (Object.cpp keeps it).
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};
// Where the table's slots are now. Zero until the first object is made, and
// constant-initialised, so a handle read at any moment of start-up is safe.
struct HandleSlots {
    const HandleSlot* data = nullptr;
    std::uint32_t size = 0;
};
extern constinit HandleSlots gHandleSlots;
}  // namespace detail

/// Base of everything the engine owns and hands out weak references to:
/// game objects and components. Each live object holds one slot of a
/// process-wide handle table; destroying the object bumps the slot's
/// generation, so every `Ref` to it reads empty from then on.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    HandleId handle() const { return handle_; }
    /// False once the engine has destroyed this object (even if its memory is
    /// still held until the end of the frame).
    bool IsAlive() const;

    /// Resolves a handle to the live object it names, or nullptr. Every Ref
    /// read comes here, so it is inline: a bounds test and a generation compare.
    static Object* Resolve(HandleId id) {
        const detail::HandleSlots slots = detail::gHandleSlots;
        if (id.index == 0 || id.index >= slots.size) return nullptr;
        const detail::HandleSlot& slot = slots.data[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// Engine objects (game objects and components, templates' too) alive now.
    static std::size_t LiveCount();

    // The engine's object operations, reachable unqualified from every component.
    static void Destroy(GameObject* object, float delaySeconds = 0.0f);
    static void Destroy(Component* component, float delaySeconds = 0.0f);
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);
    static void DontDestroyOnLoad(GameObject* object);
    /// Clones `original` (a template or a scene object) with its children and
    /// components into the active scene, or under `parent`. The clone's
    /// components receive Awake and OnEnable before this returns.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    /// Clones the object that holds `original` and returns the clone's matching component.
    template <class T>
    static T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

protected:
    /// Marks the object destroyed: every handle to it reads empty from now on.
    void ReleaseHandle();

private:
    HandleId handle_;
};

/// The unqualified name of a type, e.g. "BattleSceneManager" for qm::BattleSceneManager.
template <class T>
std::string_view TypeName() {
    std::string_view pretty = __PRETTY_FUNCTION__;  // "... [with T = qm::Foo; std::string_view = ...]"
    std::size_t start = pretty.find("T = ") + 4;
    std::size_t end = pretty.find_first_of(";]", start);
    std::string_view full = pretty.substr(start, end - start);
    std::size_t template_open = full.find('<');
    std::size_t last_colon = full.rfind("::", template_open);
    return last_colon == std::string_view::npos ? full : full.substr(last_colon + 2);
}

}  // namespace qm
