/*
 * Holds the component's side of the lifecycle: methods here check and change the component's own
 * flags, then tell the current Engine, which keeps the walks and calls the hooks. With no engine
 * running, only the flags change. CloneMap is filled with Add, sorted once by Seal, and only then
 * ready for Map.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace qm {

namespace detail {
// Stores the function Engine::Clone copies a component with; a component without one is left out
// of the clone with an error.
void SetComponentClone(Component& component, std::unique_ptr<Component> (*clone)(const Component&)) {
    component.clone_ = clone;
}
}  // namespace detail

// A copy takes the designer-facing state (enabled and the subclass's own
// fields); everything the engine tracks starts fresh for the clone.
Component::Component(const Component& other)
    : Object(other), clone_(other.clone_), enabled_(other.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

// An override must not call this base version: the engine would drop the component from the Update
// walk after that call.
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }

void Component::PauseLateUpdate() {
    if (lateUpdatePaused_) return;
    lateUpdatePaused_ = true;
    if (Engine* engine = Engine::Current()) engine->LateUpdateWantedChanged(*this);
}

void Component::ResumeLateUpdate() {
    if (!lateUpdatePaused_) return;
    lateUpdatePaused_ = false;
    if (Engine* engine = Engine::Current()) engine->LateUpdateWantedChanged(*this);
}

void Component::SetEnabled(bool value) {
    if (destroyed_ || enabled_ == value) return;
    enabled_ = value;
    if (Engine* engine = Engine::Current()) engine->ComponentEnabledChanged(*this);
}

void Component::StartCoroutine(Coroutine routine) {
    if (destroyed_) {
        Log::Error("StartCoroutine: '" + name() + "' is destroyed; the routine is dropped");
        // The routine was taken by value, so its frame is destroyed on return.
        return;
    }
    if (Engine* engine = Engine::Current()) engine->StartRoutine(*this, std::move(routine));
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->StopRoutines(*this);
}

HandleId CloneMap::Map(HandleId original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                               [](const auto& pair, HandleId id) { return pair.first.index < id.index; });
    // The search goes by index alone; comparing the whole id then rejects a different handle that
    // shares the index.
    if (it != pairs_.end() && it->first == original) return it->second;
    return {};
}

void CloneMap::Add(HandleId original, HandleId clone) { pairs_.emplace_back(original, clone); }

void CloneMap::Seal() {
    std::sort(pairs_.begin(), pairs_.end(),
              [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
}

}  // namespace qm
