/*
 * Mirrors one scene's colliders and bodies in a Bullet world and reports trigger contacts as they
 * begin. Add creates proxies and body records that Impl owns, while the components and Bullet hold
 * raw pointers to them, so Remove has to unhook those before freeing. Most changes are only
 * flagged or queued; Sync turns them into shapes, bodies and poses before Step simulates, writes
 * poses back to the Transforms and searches for overlaps. Queries read the poses stored in the
 * proxies, not the live Transforms. Removal reorders the lists, so contacts and query results are
 * sorted by join serial instead.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/OverlapTests.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldImpl.h"

namespace qm {

using detail::BodyRecord;
using detail::ColliderProxy;
using detail::FromBt;
using detail::ToBt;

namespace {

// Bullet's convex tests misbehave on shapes of zero extent.
constexpr float kMinExtent = 1e-3f;
// Box edges are rounded by Bullet's collision margin; a small one keeps the
// box close to its nominal size.
constexpr float kBoxMargin = 0.01f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Builds the Bullet shape and, alongside it, stores the scaled dimensions in the proxy. Negative
// scales count by their size, so a mirrored object keeps a valid shape.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& local, Vector3 scale, ColliderProxy& proxy) {
    Vector3 s = Abs(scale);
    proxy.kind = local.kind;
    switch (local.kind) {
        case ColliderShape::Kind::Box: {
            Vector3 half = Vector3::Scale(local.halfExtents, s);
            half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
            proxy.halfExtents = half;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin shrinks with thin boxes so that it never exceeds half of the smallest
            // half extent: a half thickness of 0.004 gives 0.002 instead of 0.01.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
            // (1, 3, 2) becomes 1.5.
            proxy.radius = std::max(local.radius * std::max({s.x, s.y, s.z}), kMinExtent);
            return std::make_unique<btSphereShape>(proxy.radius);
        }
        case ColliderShape::Kind::Capsule: {
            proxy.radius = std::max(local.radius * std::max(s.x, s.z), kMinExtent);
            // The height includes both caps. Height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5; a height below two radii gives 0, which makes the capsule a sphere.
            proxy.halfSegment = std::max(0.0f, 0.5f * local.height * s.y - proxy.radius);
            // Bullet takes the distance between the cap centres, not the full height. Only its
            // shape gets the minimum length; the proxy keeps a half segment of 0.
            return std::make_unique<btCapsuleShape>(proxy.radius,
                                                    2.0f * std::max(proxy.halfSegment, kMinExtent));
        }
    }
    return nullptr;
}

bool StillInWorld(const Ref<Collider>& ref) {
    const Collider* collider = ref.Get();
    return collider && collider->isActiveAndEnabled();
}

// Calls OnTriggerEnter(other) on every component of `receiver`'s object,
// for as long as both colliders stay alive and enabled.
void NotifyObject(const Ref<Collider>& receiver, const Ref<Collider>& other) {
    // The components are copied into references first, because a callback may add or remove
    // components and would upset a loop over the live list. A target destroyed by an earlier
    // callback is then skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& component : receiver->gameObject().components()) targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets) {
        if (!StillInWorld(receiver) || !StillInWorld(other)) return;
        if (Component* component = target.Get()) component->OnTriggerEnter(*other.Get());
    }
}

struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<ColliderProxy*>& out;
    explicit CandidateCollector(std::vector<ColliderProxy*>& target) : out(target) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Simulated bodies sit in the same broadphase with a BodyRecord as their user pointer, so
        // the kind must be checked before the cast to ColliderProxy.
        if (object->getUserIndex() == detail::kKindCollider) {
            out.push_back(static_cast<ColliderProxy*>(object->getUserPointer()));
        }
        return true;
    }
};

// Filters and tests within the broadphase callback, cheapest checks first, and keeps the serial
// with each hit so that the caller can sort by it.
struct SphereCollector : btBroadphaseAabbCallback {
    std::vector<std::pair<std::uint64_t, Collider*>>& out;
    Vector3 center;
    float radius;
    std::uint32_t layerMask;
    bool withTriggers;
    SphereCollector(std::vector<std::pair<std::uint64_t, Collider*>>& target, Vector3 c, float r,
                    std::uint32_t mask, bool triggers)
        : out(target), center(c), radius(r), layerMask(mask), withTriggers(triggers) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != detail::kKindCollider) return true;
        auto* found = static_cast<ColliderProxy*>(object->getUserPointer());
        if (found->trigger && !withTriggers) return true;
        // Layer n is bit n of the mask, so layer 3 needs the value 8 to be set. Layers have to lie
        // between 0 and 31 for the shift to be valid.
        if ((layerMask & (1u << static_cast<unsigned>(found->layer))) == 0) return true;
        if (detail::SphereTouches(*found, center, radius)) out.push_back({found->serial, found->collider});
        return true;
    }
};

}  // namespace

// ---- Impl: placement ----

void PhysicsWorld::Impl::EnsureShape(ColliderProxy& proxy, bool rebuildBody) {
    Vector3 scale = proxy.collider->transform().lossyScale();
    if (!proxy.shapeDirty && scale == proxy.builtScale) return;
    bool wasInserted = proxy.inBullet;
    // The object leaves Bullet before its old shape is freed and returns with the new one, so the
    // world computes fresh bounds on insertion.
    if (wasInserted) Extract(proxy);
    proxy.builtScale = scale;
    proxy.shape = MakeShape(proxy.collider->Shape(), scale, proxy);
    proxy.object.setCollisionShape(proxy.shape.get());
    proxy.shapeDirty = false;
    // Clearing this makes the next PlaceFromTransform run in full even if the pose is unchanged,
    // as what it derives depends on the shape's dimensions.
    proxy.placed = false;
    if (wasInserted) Insert(proxy);
    if (proxy.body && rebuildBody) RebuildBody(*proxy.body);
}

void PhysicsWorld::Impl::PlaceFromTransform(ColliderProxy& proxy) {
    EnsureShape(proxy);
    const Transform& transform = proxy.collider->transform();
    // Read ahead of the early return, so that a layer change on an object standing still is still
    // picked up.
    proxy.layer = proxy.collider->gameObject().layer();
    Vector3 position = transform.TransformPoint(proxy.collider->center());
    // A controller's capsule stays upright however its object is turned.
    Quaternion rotation = proxy.isController ? Quaternion::identity() : transform.rotation();
    if (proxy.placed && position == proxy.position && rotation == proxy.rotation) return;
    proxy.position = position;
    proxy.rotation = rotation;
    proxy.placed = true;
    detail::PlaceSegment(proxy);
    proxy.object.setWorldTransform(ToBt(position, rotation));
    // The world does not refresh the bounds of all objects by itself, so each move has to do it
    // here. Add places a collider before inserting it, and then the insertion computes the bounds.
    if (proxy.inBullet) world.updateSingleAabb(&proxy.object);
}

// Places a part from its body's pose and the offset stored by RebuildBody, not from the part's own
// Transform.
void PhysicsWorld::Impl::PlaceOnBody(ColliderProxy& proxy, const btTransform& bodyPose) {
    btTransform pose = bodyPose * proxy.localToBody;
    proxy.layer = proxy.collider->gameObject().layer();
    proxy.position = FromBt(pose.getOrigin());
    proxy.rotation = FromBt(pose.getRotation());
    proxy.placed = true;
    detail::PlaceSegment(proxy);
    proxy.object.setWorldTransform(pose);
    if (proxy.inBullet) world.updateSingleAabb(&proxy.object);
}

void PhysicsWorld::Impl::Insert(ColliderProxy& proxy) {
    // Group and flags are fixed on insertion. A collider that becomes a trigger or stops being one
    // must be extracted and inserted again, as ShapeChanged does.
    proxy.group = detail::GroupOf(proxy);
    // Solid colliders stop simulated bodies; triggers and parts of bodies are
    // found only by explicit queries, never by Bullet's own pair search.
    int mask = proxy.group == detail::kGroupSolid ? detail::kGroupBody : 0;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (proxy.group != detail::kGroupSolid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    proxy.object.setCollisionFlags(flags);
    proxy.object.setUserIndex(detail::kKindCollider);
    // The queries get back from a Bullet object to its proxy through this pointer. It stays valid
    // when the list of colliders grows or is reordered, as each proxy is allocated on its own.
    proxy.object.setUserPointer(&proxy);
    world.addCollisionObject(&proxy.object, proxy.group, mask);
    proxy.inBullet = true;
}

void PhysicsWorld::Impl::Extract(ColliderProxy& proxy) {
    if (!proxy.inBullet) return;
    world.removeCollisionObject(&proxy.object);
    proxy.inBullet = false;
}

// ---- Impl: simulated bodies ----

void PhysicsWorld::Impl::DestroyBody(BodyRecord& record) {
    if (!record.body) return;
    // The linear velocity is saved before the body goes, for a later RebuildBody or for Remove to
    // hand back to the component. The compound is freed last, since the body uses it until then.
    record.storedVelocity = FromBt(record.body->getLinearVelocity());
    RemoveBody(record);
    record.compound.reset();
}

void PhysicsWorld::Impl::RemoveBody(BodyRecord& record) {
    // The world holds a raw pointer, so the body leaves it before being freed. The pairing count
    // drops only for a record that RebuildBody had counted.
    world.removeRigidBody(record.body.get());
    record.body.reset();
    if (record.pairing) --broadphase.pairingBodies;
    record.pairing = false;
}

// Makes a new Bullet body from the record's parts and the Rigidbody's settings. A live body hands
// its linear and angular velocity on to its successor; without one the stored linear velocity is
// used and the spin starts at zero.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& record) {
    Rigidbody& rigidbody = *record.rigidbody;
    const Transform& transform = rigidbody.transform();
    btVector3 linear = ToBt(record.storedVelocity);
    btVector3 angular(0, 0, 0);
    if (record.body) {
        linear = record.body->getLinearVelocity();
        angular = record.body->getAngularVelocity();
        RemoveBody(record);
    }
    // The Transform is the truth: after a write-back it equals the body's
    // pose, and after a teleport it is where the body must be.
    btTransform pose = ToBt(transform.position(), transform.rotation());
    // Turns world poses into poses relative to the body. With the body unrotated at (10, 0, 0), a
    // collider at (11, 0, 0) gets the offset (1, 0, 0).
    btTransform toBody = pose.inverse();

    record.compound = std::make_unique<btCompoundShape>();
    for (ColliderProxy* part : record.parts) {
        EnsureShape(*part, false);
        const Transform& partTransform = part->collider->transform();
        btTransform partPose =
            ToBt(partTransform.TransformPoint(part->collider->center()), partTransform.rotation());
        part->localToBody = toBody * partPose;
        // A trigger part gets its offset, so that it rides along, but stays out of the compound
        // and thus adds neither collisions nor inertia.
        if (!part->trigger) record.compound->addChildShape(part->localToBody, part->shape.get());
    }
    bool solid = record.compound->getNumChildShapes() > 0;
    // A body with no solid part still needs a shape to get a usable inertia. For mass 1 this
    // sphere gives 0.4 * 1 * 0.1² = 0.004 about each axis.
    if (!record.placeholder) record.placeholder = std::make_unique<btSphereShape>(0.1f);
    btCollisionShape* shape =
        solid ? static_cast<btCollisionShape*>(record.compound.get()) : record.placeholder.get();

    float mass = rigidbody.mass();
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    record.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record.body;
    // No motion state is passed to the constructor, so the pose has to be set by hand. The
    // interpolation pose is set as well, so that it does not lag behind at the old place.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(rigidbody.freezeRotation() ? btVector3(0, 0, 0) : angular);
    body.setUserIndex(detail::kKindBody);
    body.setUserPointer(&record);
    // Bodies never sleep: a sleeping body would not wake when a collider
    // moved through its Transform walks into it.
    body.setActivationState(DISABLE_DEACTIVATION);
    if (rigidbody.freezeRotation()) body.setAngularFactor(0.0f);
    if (!solid) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet gives its own gravity to bodies without this flag, both when they are added and when
    // the world's gravity changes later. It therefore has to be set before addRigidBody.
    if (!rigidbody.useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int group = solid ? detail::kGroupBody : detail::kGroupPart;
    int mask = solid ? (detail::kGroupSolid | detail::kGroupBody) : 0;
    world.addRigidBody(&body, group, mask);
    record.pairing = group == detail::kGroupBody;
    if (record.pairing) ++broadphase.pairingBodies;
    body.setGravity(rigidbody.useGravity() ? world.getGravity() : btVector3(0, 0, 0));

    // Recording the pose the body was built from keeps Sync from taking it for a teleport.
    record.writtenPosition = transform.position();
    record.writtenRotation = transform.rotation();
    // The live body holds the velocity from here on; DestroyBody fills this field again.
    record.storedVelocity = Vector3::zero();
    record.rebuild = false;
    for (ColliderProxy* part : record.parts) PlaceOnBody(*part, pose);
}

namespace {
std::uint64_t syncs = 0;
}  // namespace

std::uint64_t PhysicsWorld::syncCount() { return syncs; }

void PhysicsWorld::Impl::Sync() {
    ++syncs;
    // Attachments come first, because the loops below decide by proxy.body whether a collider
    // follows its own Transform or its body.
    if (!attachQueue.empty() || !bodiesToSettle.empty()) SettleAttachments();
    // Each proxy and each body record is fetched a few steps before its turn:
    // a crowd's thousands lie all over memory.
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (i + kAhead < colliders.size()) __builtin_prefetch(colliders[i + kAhead].get());
        ColliderProxy& proxy = *colliders[i];
        if (proxy.body) {
            EnsureShape(proxy);  // a part whose shape changed rebuilds its body
        } else {
            PlaceFromTransform(proxy);
        }
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (i + kAhead < bodies.size()) __builtin_prefetch(bodies[i + kAhead].get());
        BodyRecord& record = *bodies[i];
        if (!record.body) continue;
        // Runs before the comparison below, which then finds the pose just recorded and skips the
        // teleport.
        if (record.rebuild) RebuildBody(record);
        const Transform& transform = record.rigidbody->transform();
        Vector3 position = transform.position();
        Quaternion rotation = transform.rotation();
        // Exact comparison works because Step records the values as read back from the Transform.
        // A difference therefore means that something else moved the object.
        if (position == record.writtenPosition && rotation == record.writtenRotation) continue;
        // Moved through its Transform: a teleport that keeps the velocity.
        btTransform pose = ToBt(position, rotation);
        record.body->setWorldTransform(pose);
        record.body->setInterpolationWorldTransform(pose);
        world.updateSingleAabb(record.body.get());
        record.writtenPosition = position;
        record.writtenRotation = rotation;
        for (ColliderProxy* part : record.parts) PlaceOnBody(*part, pose);
    }
}

// After this, an overlap of the collider counts as newly begun at the next step. Erasing keeps the
// remaining keys in order, which the binary search in Step depends on.
void PhysicsWorld::Impl::ForgetContacts(std::uint64_t serial) {
    std::erase_if(contacts,
                  [serial](const ContactKey& key) { return key.low == serial || key.high == serial; });
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    // Only moved objects have their bounds refreshed, by the world itself.
    impl_->world.setForceUpdateAllAabbs(false);
    // Pairs are looked for once a step, tree against tree, rather than for
    // every collider as it moves: a crowd moves a thousand every step, and
    // only simulated bodies take part in Bullet's pairs at all.
    impl_->broadphase.m_deferedcollide = true;
    impl_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // A collider given a new parent may ride on another body now.
    parentListener_ = scene.AddParentListener([this](GameObject& object) { impl_->QueueSubtree(object); });
}

PhysicsWorld::~PhysicsWorld() {
    // The listener captures this object, so it goes before anything is torn down.
    scene_.RemoveParentListener(parentListener_);
    // What is still registered belongs to objects that moved to another scene
    // (DontDestroyOnLoad) since the last step: hand them over to its world.
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<Rigidbody>> bodies;
    // References are gathered first because Remove reorders and shortens the very lists being
    // walked.
    for (auto& proxy : impl_->colliders) colliders.emplace_back(proxy->collider);
    for (auto& record : impl_->bodies) bodies.emplace_back(record->rigidbody);
    for (auto& ref : colliders) Remove(*ref);
    for (auto& ref : bodies) Remove(*ref);
    // Everything has left this world by now. That matters because Add ignores a component that
    // still has a record or proxy. Objects without a scene, or still in this one, are not added
    // anywhere.
    for (auto& ref : bodies) {
        Scene* scene = ref->gameObject().scene();
        if (scene && scene != &scene_) scene->Service<PhysicsWorld>().Add(*ref);
    }
    for (auto& ref : colliders) {
        Scene* scene = ref->gameObject().scene();
        if (scene && scene != &scene_) scene->Service<PhysicsWorld>().Add(*ref);
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.proxy_) return;
    static std::uint64_t nextSerial = 1;
    // Serials start at 1, so 0 means never joined. The counter is shared by all worlds and a
    // collider keeps its number when it is disabled and enabled again, which keeps the order of
    // results stable.
    if (collider.serial_ == 0) collider.serial_ = nextSerial++;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& proxy = *owned;
    proxy.collider = &collider;
    proxy.serial = collider.serial_;
    proxy.index = impl_->colliders.size();
    proxy.isController = dynamic_cast<CharacterController*>(&collider) != nullptr;
    impl_->SetTrigger(proxy, collider.isTrigger());
    impl_->colliders.push_back(std::move(owned));
    collider.proxy_ = &proxy;
    collider.world_ = this;
    // Placing comes before Insert so that Bullet sees the right shape and pose from the start.
    // Which body the collider belongs to is only queued here and settled at a later sync.
    impl_->PlaceFromTransform(proxy);
    impl_->Insert(proxy);
    impl_->QueueAttachment(proxy);
    if (proxy.trigger && !impl_->warnedNoSystem) {
        // Set whether or not the system is found, so the lookup is made once per world; Add for a
        // Rigidbody shares the flag.
        impl_->warnedNoSystem = true;
        Engine* engine = Engine::Current();
        if (engine && !engine->GetSystem<PhysicsSystem>()) {
            Log::Warning("PhysicsWorld: trigger '" + collider.name() +
                         "' will report nothing until the engine has a PhysicsSystem "
                         "(engine.AddSystem<PhysicsSystem>())");
        }
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy || collider.world_ != this) return;
    // These calls come before the proxy is freed at the end, because Bullet and the lists that
    // Step and Sync walk refer to it by raw pointer.
    impl_->Extract(*proxy);
    impl_->ForgetContacts(proxy->serial);
    impl_->Unqueue(*proxy);
    impl_->SetTrigger(*proxy, false);
    if (proxy->body) {
        // The body must not keep using the shape that goes with the proxy.
        BodyRecord* body = proxy->body;
        std::erase(body->parts, proxy);
        if (body->compound) {
            body->compound->removeChildShape(proxy->shape.get());
            // Until the rebuild the body carries on with its compound less this child; its inertia
            // is worked out again only in RebuildBody.
            body->rebuild = true;
        }
        impl_->QueueBody(*body);
    }
    auto& list = impl_->colliders;
    std::size_t index = proxy->index;
    collider.proxy_ = nullptr;
    collider.world_ = nullptr;
    // Fills the gap with the last entry, so removal takes constant time. Removing index 1 of four
    // moves entry 3 there, and its stored index must become 1 or its own removal would hit the
    // wrong slot.
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy) return;
    // A changed trigger setting alters the collision group and whether the shape belongs in a
    // compound. Old contacts are dropped, so a pair that still overlaps can be reported afresh.
    if (proxy->trigger != collider.isTrigger()) {
        impl_->SetTrigger(*proxy, collider.isTrigger());
        impl_->ForgetContacts(proxy->serial);
        impl_->QueueAttachment(*proxy);
        if (proxy->inBullet) {
            impl_->Extract(*proxy);
            impl_->Insert(*proxy);
        }
    }
    proxy->shapeDirty = true;
    if (proxy->body) {
        impl_->EnsureShape(*proxy);
    } else {
        impl_->PlaceFromTransform(*proxy);
    }
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.record_) return;
    auto owned = std::make_unique<BodyRecord>();
    owned->rigidbody = &body;
    owned->index = impl_->bodies.size();
    // Takes up the velocity that Remove left in the component, so a body disabled in motion goes
    // on with it. The Bullet body itself is not built here, only queued.
    owned->storedVelocity = body.velocity_;
    body.record_ = owned.get();
    body.world_ = this;
    impl_->bodies.push_back(std::move(owned));
    impl_->QueueBody(*body.record_);
    impl_->QueueSubtree(body.gameObject());
    if (!impl_->warnedNoSystem) {
        impl_->warnedNoSystem = true;
        Engine* engine = Engine::Current();
        if (engine && !engine->GetSystem<PhysicsSystem>()) {
            Log::Warning(
                "PhysicsWorld: Rigidbody on '" + body.name() +
                "' will not move until the engine has a PhysicsSystem (engine.AddSystem<PhysicsSystem>())");
        }
    }
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyRecord* record = body.record_;
    if (!record || body.world_ != this) return;
    impl_->DestroyBody(*record);
    impl_->Unqueue(*record);
    body.velocity_ = record->storedVelocity;
    // The list is moved out because the record is freed below while its colliders are still
    // needed. Their body pointers are cleared at once so that none refers to the freed record.
    std::vector<ColliderProxy*> parts = std::move(record->parts);
    for (ColliderProxy* part : parts) part->body = nullptr;
    // Its colliders, parts or carried as by a kinematic body, may ride on a
    // body higher up now; unless its object is being destroyed, which takes
    // every collider under it too (a fallen bot's hundred components were
    // looked through for nothing).
    if (!body.gameObject().destroyed()) impl_->QueueSubtree(body.gameObject());
    auto& list = impl_->bodies;
    std::size_t index = record->index;
    body.record_ = nullptr;
    body.world_ = nullptr;
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->index = index;
    }
    list.pop_back();
    // Its colliders stand alone from now on, also for queries made before the
    // next step; where they belong is worked out at the next sync.
    for (ColliderProxy* part : parts) impl_->StandAlone(*part);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    if (!body.record_) return;
    // The new settings reach Bullet when the body is next rebuilt, not during this call.
    body.record_->rebuild = true;
    impl_->QueueBody(*body.record_);
    // Turned kinematic or back: its colliders become its parts or stop being them.
    impl_->QueueSubtree(body.gameObject());
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& body) const {
    const BodyRecord* record = body.record_;
    if (!record || body.isKinematic()) return Vector3::zero();
    // Impulses still waiting for the step are included, so a caller sees their effect at once: an
    // impulse of 10 on mass 2 adds 5.
    Vector3 base = record->body ? FromBt(record->body->getLinearVelocity()) : record->storedVelocity;
    return base + record->pendingVelocityChange;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, Vector3 velocity) {
    BodyRecord* record = body.record_;
    if (!record || body.isKinematic()) return;
    // Setting a velocity overrides impulses given earlier since the last step, while later ones
    // add to it. Pending forces are kept.
    record->pendingVelocityChange = Vector3::zero();
    if (record->body) {
        record->body->setLinearVelocity(ToBt(velocity));
    } else {
        record->storedVelocity = velocity;
    }
}

void PhysicsWorld::AddBodyForce(Rigidbody& body, Vector3 force, bool impulse) {
    BodyRecord* record = body.record_;
    if (!record || body.isKinematic()) return;
    if (impulse) {
        // An impulse becomes a velocity change right away, using the mass of this moment. A force
        // is summed up and acts over one step: 10 on mass 2 for 0.02 s adds 0.1.
        record->pendingVelocityChange += force / body.mass();
    } else {
        record->pendingForce += force;
    }
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 value) { impl_->world.setGravity(ToBt(value)); }

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::Step(float seconds) {
    Impl& impl = *impl_;

    // Objects that moved to another scene (DontDestroyOnLoad) join its world;
    // they are looked for only after a move.
    if (impl.seenSceneMoves != Engine::SceneMoves()) {
        // The engine's count covers all scenes, so each world remembers the value it last saw and
        // notices a move independently of the others.
        impl.seenSceneMoves = Engine::SceneMoves();
        HandOverMoved();
    }

    impl.Sync();

    for (auto& owned : impl.bodies) {
        BodyRecord& record = *owned;
        if (!record.body) continue;
        btVector3 velocity = record.body->getLinearVelocity() + ToBt(record.pendingVelocityChange);
        float drag = record.rigidbody->drag();
        // Drag 5 at 0.02 s keeps 0.9 of the velocity. From drag 50 upwards the factor is held at
        // 0, as a negative one would turn the body around.
        if (drag > 0.0f) velocity *= std::max(0.0f, 1.0f - drag * seconds);
        record.body->setLinearVelocity(velocity);
        record.body->applyCentralForce(ToBt(record.pendingForce));
        // Cleared once handed over, so a force lasts for one step unless it is given again.
        record.pendingForce = Vector3::zero();
        record.pendingVelocityChange = Vector3::zero();
    }

    // One fixed step of exactly `seconds`: the engine already did the fixed-step bookkeeping.
    impl.world.stepSimulation(seconds, 0, seconds);

    for (auto& owned : impl.bodies) {
        BodyRecord& record = *owned;
        if (!record.body) continue;
        const btTransform& pose = record.body->getWorldTransform();
        Transform& transform = record.rigidbody->transform();
        transform.SetPosition(FromBt(pose.getOrigin()));
        transform.SetRotation(FromBt(pose.getRotation()));
        // Read back: through a parent the stored value may differ in the last bit.
        record.writtenPosition = transform.position();
        record.writtenRotation = transform.rotation();
        for (ColliderProxy* part : record.parts) impl.PlaceOnBody(*part, pose);
    }

    // Trigger contacts as they stand after the step.
    struct Found {
        Impl::ContactKey key;
        ColliderProxy* first;
        ColliderProxy* second;
    };
    std::vector<Found> found;
    std::vector<ColliderProxy*> candidates;
    for (ColliderProxy* owned : impl.triggers) {
        ColliderProxy& trigger = *owned;
        candidates.clear();
        CandidateCollector collect(candidates);
        const btBroadphaseProxy* handle = trigger.object.getBroadphaseHandle();
        // The bounds give only candidates, solid colliders and triggers alike; ProxiesTouch
        // decides below on the actual shapes.
        impl.broadphase.aabbTest(handle->m_aabbMin, handle->m_aabbMax, collect);
        for (ColliderProxy* other : candidates) {
            if (other == &trigger) continue;
            if (other->trigger && other->serial < trigger.serial) continue;  // found from the older trigger
            if (&other->collider->gameObject() == &trigger.collider->gameObject()) continue;
            // Index 0 stands for no attachment. Without that check, two loose colliders would pass
            // for parts of the same body.
            if (other->attached.index != 0 && other->attached == trigger.attached) continue;
            if (!detail::ProxiesTouch(trigger, *other, impl.world)) continue;
            Impl::ContactKey key{std::min(trigger.serial, other->serial),
                                 std::max(trigger.serial, other->serial)};
            found.push_back({key, &trigger, other});
        }
    }
    // One sort serves two ends: the callbacks get a repeatable order, and the keys stored in
    // contacts are ready for the next step's binary search.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });

    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun;
    std::vector<Impl::ContactKey> now;
    now.reserve(found.size());
    for (const Found& contact : found) {
        now.push_back(contact.key);
        if (!std::binary_search(impl.contacts.begin(), impl.contacts.end(), contact.key)) {
            // Kept as references, because a callback may free the proxies that found points to.
            begun.emplace_back(contact.first->collider, contact.second->collider);
        }
    }
    // Replaced before any callback runs. If a callback disables a collider, ForgetContacts then
    // works on the new list and the pair can begin again later.
    impl.contacts = std::move(now);

    // User code from here on: anything may be destroyed, disabled or created.
    for (const auto& [first, second] : begun) {
        if (!StillInWorld(first) || !StillInWorld(second)) continue;
        NotifyObject(first, second);
        if (!StillInWorld(first) || !StillInWorld(second)) continue;
        NotifyObject(second, first);
    }
}

void PhysicsWorld::HandOverMoved() {
    std::vector<Ref<Collider>> leavingColliders;
    std::vector<Ref<Rigidbody>> leavingBodies;
    for (auto& proxy : impl_->colliders) {
        if (proxy->collider->gameObject().scene() != &scene_) leavingColliders.emplace_back(proxy->collider);
    }
    for (auto& record : impl_->bodies) {
        if (record->rigidbody->gameObject().scene() != &scene_) leavingBodies.emplace_back(record->rigidbody);
    }
    // Bodies leave first. That clears the body pointer of their parts, so removing the colliders
    // afterwards has no compound to alter.
    for (auto& ref : leavingBodies) {
        Remove(*ref);
        ref->gameObject().scene()->Service<PhysicsWorld>().Add(*ref);
    }
    for (auto& ref : leavingColliders) {
        Remove(*ref);
        ref->gameObject().scene()->Service<PhysicsWorld>().Add(*ref);
    }
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask, QueryTriggers triggers,
                                std::vector<Collider*>& results) const {
    // Written as a negation so that NaN is rejected along with negative radii. A radius of 0 is
    // allowed and tests a point.
    if (!(radius >= 0.0f)) return 0;
    // The buffer is shared by the queries of this world to save allocations, so it can serve only
    // one at a time.
    auto& scratch = impl_->scratch;
    scratch.clear();
    SphereCollector collect(scratch, center, radius, layerMask, triggers == QueryTriggers::Collide);
    btVector3 extent(radius, radius, radius);
    impl_->broadphase.aabbTest(ToBt(center) - extent, ToBt(center) + extent, collect);
    std::sort(scratch.begin(), scratch.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Hits are appended and earlier contents of results stay, so the return value may be smaller
    // than the size of results.
    for (const auto& [serial, collider] : scratch) results.push_back(collider);
    return static_cast<int>(scratch.size());
}

bool PhysicsWorld::SphereTouches(const Collider& collider, Vector3 center, float radius,
                                 std::uint32_t layerMask, QueryTriggers triggers) const {
    const ColliderProxy* proxy = collider.proxy_;
    // The filters here match those of SphereCollector and have to change together with them, or
    // the two queries would disagree about the same collider.
    if (!proxy || collider.world_ != this || !(radius >= 0.0f)) return false;
    if (proxy->trigger && triggers != QueryTriggers::Collide) return false;
    if ((layerMask & (1u << static_cast<unsigned>(proxy->layer))) == 0) return false;
    return detail::SphereTouches(*proxy, center, radius);
}

}  // namespace qm
