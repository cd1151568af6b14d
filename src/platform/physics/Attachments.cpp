// Which collider rides on which simulated body, worked out for the colliders
// that may have changed rather than for the whole world.

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldImpl.h"

namespace qm {

using detail::BodyRecord;
using detail::ColliderProxy;

namespace {

// Calls `visit` for every collider component on `object` and below it that
// can be in a world: a hidden object's colliders have left theirs, so its
// subtree (a fighter's pieces not worn) is not looked through.
template <class Visit>
void ForEachCollider(const GameObject& object, Visit&& visit) {
    for (const auto& component : object.components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) visit(*collider);
    }
    for (const Transform* child : object.transform().children()) {
        if (child->gameObject().activeSelf()) ForEachCollider(child->gameObject(), visit);
    }
}

}  // namespace

void PhysicsWorld::Impl::Attach(ColliderProxy& proxy) {
    Rigidbody* rigidbody = proxy.collider->attachedRigidbody();
    proxy.attached = rigidbody ? rigidbody->handle() : HandleId{};
    BodyRecord* body = nullptr;
    // The character mover is never carried by a body: only Move() displaces it.
    if (rigidbody && !proxy.isController && rigidbody->world_ == owner && rigidbody->record_ &&
        !rigidbody->isKinematic()) {
        body = rigidbody->record_;
    }
    proxy.body = body;
    SetTrigger(proxy, proxy.collider->isTrigger());
    if (proxy.inBullet && proxy.group != detail::GroupOf(proxy)) {
        Extract(proxy);
        Insert(proxy);
    }
}

void PhysicsWorld::Impl::QueueAttachment(ColliderProxy& proxy) {
    if (proxy.queued) return;
    proxy.queued = true;
    attachQueue.push_back(&proxy);
}

void PhysicsWorld::Impl::QueueSubtree(const GameObject& root) {
    ForEachCollider(root, [this](Collider& collider) {
        if (collider.proxy_ && collider.world_ == owner) QueueAttachment(*collider.proxy_);
    });
}

void PhysicsWorld::Impl::QueueBody(BodyRecord& record) {
    if (record.settling) return;
    record.settling = true;
    bodiesToSettle.push_back(&record);
}

void PhysicsWorld::Impl::Unqueue(ColliderProxy& proxy) {
    if (proxy.queued) std::erase(attachQueue, &proxy);
    proxy.queued = false;
}

void PhysicsWorld::Impl::Unqueue(BodyRecord& record) {
    if (record.settling) std::erase(bodiesToSettle, &record);
    record.settling = false;
}

void PhysicsWorld::Impl::SettleAttachments() {
    // Queued in the order things happened; a body's parts are kept in join
    // order whatever the order they were queued in.
    for (ColliderProxy* proxy : attachQueue) {
        proxy->queued = false;
        BodyRecord* before = proxy->body;
        Attach(*proxy);
        if (before != proxy->body) {
            if (before) {
                std::erase(before->parts, proxy);
                QueueBody(*before);
            }
            if (BodyRecord* body = proxy->body) {
                const auto at = std::lower_bound(
                    body->parts.begin(), body->parts.end(), proxy,
                    [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
                body->parts.insert(at, proxy);
                QueueBody(*body);
            }
        }
        // One on its own stands where its Transform says, also after leaving a body.
        if (!proxy->body) {
            proxy->placed = false;
            PlaceFromTransform(*proxy);
        }
    }
    attachQueue.clear();
    for (BodyRecord* record : bodiesToSettle) {
        record->settling = false;
        if (record->rigidbody->isKinematic()) {
            DestroyBody(*record);
        } else {
            RebuildBody(*record);
        }
    }
    bodiesToSettle.clear();
}

void PhysicsWorld::Impl::SetTrigger(ColliderProxy& proxy, bool trigger) {
    if (trigger && proxy.triggerSlot < 0) {
        proxy.triggerSlot = static_cast<int>(triggers.size());
        triggers.push_back(&proxy);
    } else if (!trigger && proxy.triggerSlot >= 0) {
        const auto slot = static_cast<std::size_t>(proxy.triggerSlot);
        triggers[slot] = triggers.back();
        triggers[slot]->triggerSlot = proxy.triggerSlot;
        triggers.pop_back();
        proxy.triggerSlot = -1;
    }
    proxy.trigger = trigger;
}

void PhysicsWorld::Impl::StandAlone(ColliderProxy& proxy) {
    proxy.body = nullptr;
    proxy.attached = HandleId{};
    if (proxy.inBullet && proxy.group != detail::GroupOf(proxy)) {
        Extract(proxy);
        Insert(proxy);
    }
    proxy.placed = false;
    PlaceFromTransform(proxy);
}

}  // namespace qm
