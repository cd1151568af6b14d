/*
 * Gives each engine object a slot in a process-wide handle table and forwards object operations to
 * the running engine. Construction acquires a slot and ReleaseHandle gives it back with a new
 * generation, which is what turns old handles empty. Destroy, DontDestroyOnLoad and Instantiate
 * check that their target is alive, then that an engine is running, before handing over the work.
 * A dead target is ignored by the first two but logged by Instantiate.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qm {

namespace detail {
constinit HandleSlots gHandleSlots;
}  // namespace detail

namespace {

using Slot = detail::HandleSlot;

// The process-wide handle table. Slot 0 is never used, so a zero id is null.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    std::uint32_t freeHead = 0;
    std::size_t live = 0;

    // Empties the published view before the vector frees its slots, so a later Resolve fails its
    // bounds test instead of reading freed memory.
    ~HandleTable() { detail::gHandleSlots = {}; }

    // Resolve reads the slots through gHandleSlots, which follows every growth.
    void Publish() { detail::gHandleSlots = {slots.data(), static_cast<std::uint32_t>(slots.size())}; }

    HandleId Acquire(Object* object) {
        std::uint32_t index;
        // Freed slots are reused last in, first out; a freeHead of 0 means none is waiting, as
        // slot 0 is never handed out.
        if (freeHead != 0) {
            index = freeHead;
            freeHead = slots[index].nextFree;
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back({});
            // push_back may move the slots, so the view must be refreshed before anyone resolves a
            // handle.
            Publish();
        }
        slots[index].object = object;
        ++live;
        return {index, slots[index].generation};
    }

    void Release(HandleId id) {
        // An object released early has a zero handle by the time its destructor releases again,
        // and this test makes that second call do nothing.
        if (id.index == 0 || id.index >= slots.size()) return;
        Slot& slot = slots[id.index];
        if (slot.generation != id.generation) return;
        slot.object = nullptr;
        // If slot 5 was at generation 1, the next object there gets {5, 2}, and an old {5, 1} no
        // longer matches.
        ++slot.generation;
        --live;
        slot.nextFree = freeHead;
        freeHead = id.index;
    }
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

Engine* RequireEngine(const char* operation) {
    Engine* engine = Engine::Current();
    if (!engine) Log::Error(std::string(operation) + ": no engine is running");
    return engine;
}

}  // namespace

Object::Object() : handle_(Table().Acquire(this)) {}
// A copy takes its own slot, so handles to the original never lead to the copy.
Object::Object(const Object&) : handle_(Table().Acquire(this)) {}
Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    Table().Release(handle_);
    handle_ = {};
}

// After ReleaseHandle the handle is zero and resolves to nullptr, which differs from this.
bool Object::IsAlive() const { return Resolve(handle_) == this; }

std::size_t Object::LiveCount() { return Table().live; }

void Object::Destroy(GameObject* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    // A handle is passed, not the pointer, because the object may be gone before the delay ends.
    if (Engine* engine = RequireEngine("Destroy")) engine->DestroyLater(object->handle(), delaySeconds);
}

void Object::Destroy(Component* component, float delaySeconds) {
    if (!component || !component->IsAlive()) return;
    // The owning object keeps a raw pointer to its Transform, which removal would leave dangling.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy: a Transform can't be removed from '" + component->name() +
                   "'; destroy the object instead");
        return;
    }
    if (Engine* engine = RequireEngine("Destroy")) engine->DestroyLater(component->handle(), delaySeconds);
}

void Object::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    if (Engine* engine = RequireEngine("DestroyImmediate")) engine->DestroyNow(*object);
}

void Object::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("DestroyImmediate: a Transform can't be removed from '" + component->name() +
                   "'; destroy the object instead");
        return;
    }
    if (Engine* engine = RequireEngine("DestroyImmediate")) engine->DestroyNow(*component);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    if (Engine* engine = RequireEngine("DontDestroyOnLoad")) engine->MarkPersistent(*object);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the object to clone is missing or destroyed");
        return nullptr;
    }
    Engine* engine = RequireEngine("Instantiate");
    return engine ? engine->Clone(*original, parent, nullptr, nullptr) : nullptr;
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the object to clone is missing or destroyed");
        return nullptr;
    }
    Engine* engine = RequireEngine("Instantiate");
    return engine ? engine->Clone(*original, parent, &position, &rotation) : nullptr;
}

}  // namespace qm
