#include "scenes/FighterModel.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonPose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "profile/CharacterEquipment.h"
#include "profile/CharacterModel.h"
#include "profile/EquipmentPiece.h"

namespace qm {
namespace {

constexpr const char* kBodyModel = "Models/Fighter";
constexpr const char* kBodyMesh = "Body";
constexpr const char* kModelFolder = "Models/";

// The joint each part's anchor rides on, and where the anchor sits on it (so
// a piece drawn as a primitive keeps the place the primitive fighter gives it).
struct AnchorJoint {
    EquipmentType::EquipmentPart part;
    const char* joint;
    Vector3 offset;
};
constexpr AnchorJoint kAnchors[] = {
    {EquipmentType::EquipmentPart::helmet, "Head", {0.0f, 0.05f, 0.0f}},
    {EquipmentType::EquipmentPart::armor, "Chest", {0.0f, -0.03f, 0.0f}},
    {EquipmentType::EquipmentPart::pants, "Hips", {0.0f, -0.45f, 0.0f}},
    {EquipmentType::EquipmentPart::weapons, "HandR", {0.0f, -0.05f, 0.02f}},  // the grip
};

const std::vector<Ref<GameObject>>& PiecesOf(const CharacterEquipment& equipment,
                                             EquipmentType::EquipmentPart part) {
    switch (part) {
        case EquipmentType::EquipmentPart::helmet:
            return equipment.helmeMass;
        case EquipmentType::EquipmentPart::armor:
            return equipment.armorMass;
        case EquipmentType::EquipmentPart::pants:
            return equipment.pantsMass;
        case EquipmentType::EquipmentPart::weapons:
            break;
    }
    return equipment.weaponsMass;
}

// Steps shorter or longer than the clip's look wrong beyond these factors.
constexpr float kSlowestCadence = 0.6f;
constexpr float kFastestCadence = 1.8f;
// How quickly the cadence follows a change of pace, per second.
constexpr float kCadenceFollow = 10.0f;

class RunCadence : public Component {
protected:
    void Start() override {
        animator_ = GetComponent<Animator>();
        last_ = transform().position();
    }
    void LateUpdate() override {
        const Vector3 now = transform().position();
        const float dt = Time::deltaTime();
        const Vector3 step{now.x - last_.x, 0.0f, now.z - last_.z};
        last_ = now;
        Animator* animator = animator_.Get();
        if (!animator || dt <= 0.0f) return;
        const float speed = step.Magnitude() / dt;
        if (speed < 0.2f) return;  // standing: the run is not shown, keep the last pace
        const float target =
            std::clamp(speed / FighterModel::kRunClipSpeed, kSlowestCadence, kFastestCadence);
        cadence_ += (target - cadence_) * std::min(1.0f, dt * kCadenceFollow);
        if (std::fabs(cadence_ - sent_) > 0.01f) {
            animator->SetFloat("RunSpeed", cadence_);
            sent_ = cadence_;
        }
    }

private:
    Ref<Animator> animator_;
    Vector3 last_;
    float cadence_ = 1.0f;
    float sent_ = 1.0f;
};

PrimitiveType DrawnAs(EquipmentPiece::Primitive primitive) {
    switch (primitive) {
        case EquipmentPiece::Primitive::sphere:
            return PrimitiveType::Sphere;
        case EquipmentPiece::Primitive::capsule:
            return PrimitiveType::Capsule;
        case EquipmentPiece::Primitive::cylinder:
            return PrimitiveType::Cylinder;
        case EquipmentPiece::Primitive::box:
            break;
    }
    return PrimitiveType::Box;
}

// The unit primitives are 1 across; capsules and cylinders are 2 tall, and a
// sphere piece is as wide as its x extent every way.
Vector3 ScaleFor(const EquipmentPiece& piece) {
    switch (piece.primitive) {
        case EquipmentPiece::Primitive::sphere:
            return Vector3::one() * piece.size.x;
        case EquipmentPiece::Primitive::capsule:
        case EquipmentPiece::Primitive::cylinder:
            return {piece.size.x, piece.size.y * 0.5f, piece.size.z};
        case EquipmentPiece::Primitive::box:
            break;
    }
    return piece.size;
}

// Draws each piece from its own file where it fits the body's rig, else as
// its primitive shape (each misfit said once, not once per fighter).
void DrawPieces(const CharacterEquipment& equipment, SkeletonPose& pose) {
    static std::set<std::string> told;
    for (EquipmentType::EquipmentPart part : EquipmentType::kParts) {
        for (const Ref<GameObject>& ref : PiecesOf(equipment, part)) {
            GameObject* piece = ref.Get();
            if (!piece) continue;
            const std::shared_ptr<const ModelAsset> model = ModelAsset::Load(kModelFolder + piece->name());
            std::string error = "it has no mesh of its name";
            if (model && model->FindMesh(piece->name()) >= 0 &&
                model->JointMapOnto(*pose.skeleton(), error)) {
                piece->AddComponent<SkinnedMeshRenderer>()->SetMesh(model, piece->name(), pose);
                continue;
            }
            if (model && told.insert(piece->name()).second) {
                Log::Error("FighterModel: the piece '" + piece->name() +
                           "' does not fit the fighter's rig (" + error +
                           "); it is drawn as its primitive shape");
            }
            FighterModel::DrawAsPrimitive(*piece);
        }
    }
}

// What follows a part's anchor: the renderers of its pieces drawn as
// primitives on it. A piece drawn skinned follows the pose itself, so an
// anchor that holds only those would be posed every frame for nothing.
std::vector<MeshRenderer*> AnchorFollowers(const CharacterEquipment& equipment,
                                           EquipmentType::EquipmentPart part) {
    std::vector<MeshRenderer*> followers;
    for (const Ref<GameObject>& ref : PiecesOf(equipment, part)) {
        const GameObject* piece = ref.Get();
        if (!piece || piece->GetComponent<SkinnedMeshRenderer>()) continue;
        for (MeshRenderer* renderer : piece->GetComponentsInChildren<MeshRenderer>(true))
            followers.push_back(renderer);
    }
    return followers;
}

}  // namespace

bool FighterModel::Build(GameObject& model, CharacterEquipment& equipment) {
    const std::shared_ptr<const ModelAsset> body = ModelAsset::Load(kBodyModel);
    if (!body || body->FindMesh(kBodyMesh) < 0) {
        static bool told = false;
        if (!told) {
            Log::Error(std::string("FighterModel: the body model '") + kBodyModel +
                       "' cannot be had; fighters are drawn with primitives");
            told = true;
        }
        return false;
    }
    auto* pose = model.AddComponent<SkeletonPose>(body->skeleton(), body->clips());
    model.AddComponent<SkinnedMeshRenderer>()->SetMesh(body, kBodyMesh, *pose);
    CharacterModel::BuildEquipmentPieces(model, equipment);
    DrawPieces(equipment, *pose);
    // The weapon's anchor rides its joint for whatever hangs on it (the
    // fighter's hit volume); another part's only for its primitive pieces,
    // and only while one of them is shown.
    for (const AnchorJoint& anchor : kAnchors) {
        const std::vector<MeshRenderer*> followers = AnchorFollowers(equipment, anchor.part);
        const bool weapon = anchor.part == EquipmentType::EquipmentPart::weapons;
        if (followers.empty() && !weapon) continue;
        Transform* t = model.transform().Find(CharacterModel::AnchorName(anchor.part));
        if (!t || !pose->Attach(anchor.joint, *t, anchor.offset)) continue;
        for (MeshRenderer* renderer : followers) pose->AddFollower(*t, *renderer);
    }
    return true;
}

void FighterModel::AddRunCadence(GameObject& fighter) { fighter.AddComponent<RunCadence>(); }

void FighterModel::DrawAsPrimitive(GameObject& piece) {
    const EquipmentPiece* shape = piece.GetComponent<EquipmentPiece>();
    if (!shape) return;
    CreatePrimitive(piece, DrawnAs(shape->primitive), shape->color, shape->offset, ScaleFor(*shape));
}

}  // namespace qm
