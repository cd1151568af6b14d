#pragma once

#include <array>
#include <cassert>
#include <type_traits>

#include "platform/core/Object.h"

namespace qm {

/// A weak handle to a game object or component. It never keeps its target
/// alive and reads as empty once the engine destroys the target, so code
/// that may meet a dead fighter tests it (`if (ref)`) before use.
/// Dereferencing an empty Ref asserts in debug builds.
///
/// T is an engine object type, or an interface that a component implements
/// (`Ref<ISpell>`): an interface handle resolves through a dynamic_cast, made
/// on the first read of a handle and remembered for it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(IdOf(target)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    /// The target, or nullptr once it is destroyed.
    T* Get() const {
        // Checked here rather than on the class so a Ref may name a type that
        // is still being declared (a singleton's cache of itself).
        static_assert(std::is_polymorphic_v<T>, "Ref<T> names engine objects or interfaces they implement");
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(Object::Resolve(id_));
        } else {
            Object* target = Object::Resolve(id_);
            return target ? CastOf(target) : nullptr;
        }
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "dereferenced an empty Ref: test the handle first");
        return target;
    }
    T& operator*() const { return *operator->(); }

    HandleId id() const { return id_; }
    void Reset() { id_ = {}; }
    /// Same target, regardless of whether it is still alive.
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* target) const { return Get() == target; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// Points this handle at a different object of the same type (used when a
    /// clone's references to its own template tree are redirected to the clone).
    void RebindTo(HandleId id) { id_ = id; }

private:
    static HandleId IdOf(T* target) {
        if (!target) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return target->handle();
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            return object ? object->handle() : HandleId{};
        }
    }

    // The interface of the live object `target` that this handle names. A
    // handle names one object for that object's whole life, and an object
    // never changes type, so each handle's cast is remembered (in a small
    // table per interface, slots shared by handles that collide): a bot
    // reads its spells through Ref<ISpell> every tick, and a cross-cast
    // walks the type's bases with a name comparison at each.
    T* CastOf(Object* target) const {
        struct Memo {
            HandleId id;
            T* cast = nullptr;
        };
        static std::array<Memo, 1024> memos;
        Memo& memo = memos[id_.index % memos.size()];
        if (memo.id != id_) memo = {id_, dynamic_cast<T*>(target)};
        return memo.cast;
    }

    HandleId id_;
};

}  // namespace qm
