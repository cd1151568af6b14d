/*
 * Holds the shapes of all equipment pieces and builds them as hidden child objects of a character
 * model. Constant tables describe the pieces, and kParts ties each table to an anchor name and
 * position. The lookups go through Find, so a part outside the table gives an empty answer.
 * BuildEquipmentPieces creates an anchor per part with its pieces below it and records them in the
 * CharacterEquipment, which later shows them by name.
 */
#include "profile/CharacterModel.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "profile/CharacterEquipment.h"

namespace qm {
namespace {

using PieceShape = CharacterModel::PieceShape;

using P = EquipmentPiece::Primitive;
// Must be constexpr, since the constexpr tables below call it in their initializers.
constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color::FromBytes(r, g, b); }

// Colours follow the material: cloth and leather browns, iron greys, the
// marsh greens and the legendary golds and storm blues.
constexpr PieceShape kHelmetPieces[] = {
    {"Helmet_WoolHood", P::sphere, {0.34f, 0.32f, 0.34f}, {0.0f, 0.04f, 0.0f}, Rgb(128, 112, 96)},
    {"Helmet_LeatherCap", P::sphere, {0.33f, 0.26f, 0.33f}, {0.0f, 0.07f, 0.0f}, Rgb(120, 78, 44)},
    {"Helmet_IronSkullcap", P::sphere, {0.33f, 0.24f, 0.33f}, {0.0f, 0.08f, 0.0f}, Rgb(140, 140, 148)},
    {"Helmet_NasalHelm", P::capsule, {0.34f, 0.34f, 0.34f}, {0.0f, 0.05f, 0.0f}, Rgb(150, 150, 160)},
    {"Helmet_Bascinet", P::capsule, {0.35f, 0.4f, 0.36f}, {0.0f, 0.07f, 0.0f}, Rgb(165, 165, 175)},
    {"Helmet_Sallet", P::box, {0.36f, 0.3f, 0.42f}, {0.0f, 0.05f, -0.02f}, Rgb(176, 180, 190)},
    {"Helmet_GreatHelm", P::cylinder, {0.36f, 0.38f, 0.36f}, {0.0f, 0.02f, 0.0f}, Rgb(190, 190, 198)},
    {"Helmet_WingedHelm", P::sphere, {0.38f, 0.34f, 0.38f}, {0.0f, 0.06f, 0.0f}, Rgb(214, 190, 120)},
    {"Helmet_ReedCrown", P::cylinder, {0.34f, 0.14f, 0.34f}, {0.0f, 0.14f, 0.0f}, Rgb(92, 150, 80)},
    {"Helmet_StormVisor", P::box, {0.37f, 0.36f, 0.4f}, {0.0f, 0.04f, 0.01f}, Rgb(80, 110, 200)},
};
constexpr PieceShape kArmorPieces[] = {
    {"Armor_PaddedJacket", P::box, {0.5f, 0.6f, 0.3f}, {0.0f, 0.0f, 0.0f}, Rgb(170, 150, 120)},
    {"Armor_LeatherVest", P::box, {0.5f, 0.58f, 0.3f}, {0.0f, 0.0f, 0.0f}, Rgb(125, 82, 46)},
    {"Armor_StuddedLeather", P::box, {0.52f, 0.6f, 0.31f}, {0.0f, 0.0f, 0.0f}, Rgb(105, 70, 40)},
    {"Armor_ChainShirt", P::box, {0.53f, 0.64f, 0.32f}, {0.0f, -0.02f, 0.0f}, Rgb(150, 152, 158)},
    {"Armor_ScaleMail", P::box, {0.54f, 0.64f, 0.33f}, {0.0f, -0.02f, 0.0f}, Rgb(120, 140, 120)},
    {"Armor_Brigandine", P::box, {0.55f, 0.62f, 0.34f}, {0.0f, 0.0f, 0.0f}, Rgb(110, 40, 40)},
    {"Armor_SplintMail", P::box, {0.56f, 0.64f, 0.35f}, {0.0f, -0.01f, 0.0f}, Rgb(160, 160, 168)},
    {"Armor_PlateCuirass", P::box, {0.58f, 0.62f, 0.36f}, {0.0f, 0.0f, 0.0f}, Rgb(196, 198, 206)},
    {"Armor_MarshwardenPlate", P::box, {0.58f, 0.64f, 0.37f}, {0.0f, 0.0f, 0.0f}, Rgb(70, 120, 90)},
    {"Armor_DrakescaleHauberk", P::box, {0.6f, 0.68f, 0.38f}, {0.0f, -0.03f, 0.0f}, Rgb(150, 40, 30)},
};
// All are centred on the anchor at height 0.5, so a height of 0.9 spans 0.05 to 0.95. That upper
// edge meets the lower edge of a 0.6 high jacket on the armor anchor, 1.25 - 0.3 = 0.95. Shorter
// pants would open a gap at the waist.
constexpr PieceShape kPantsPieces[] = {
    {"Pants_LinenTrousers", P::box, {0.4f, 0.9f, 0.24f}, {0.0f, 0.0f, 0.0f}, Rgb(200, 190, 160)},
    {"Pants_ClothLeggings", P::box, {0.4f, 0.9f, 0.24f}, {0.0f, 0.0f, 0.0f}, Rgb(90, 100, 120)},
    {"Pants_LeatherBreeches", P::box, {0.42f, 0.88f, 0.25f}, {0.0f, 0.0f, 0.0f}, Rgb(115, 76, 42)},
    {"Pants_ReinforcedLeggings", P::box, {0.42f, 0.9f, 0.26f}, {0.0f, 0.0f, 0.0f}, Rgb(95, 70, 50)},
    {"Pants_ChainChausses", P::box, {0.43f, 0.92f, 0.27f}, {0.0f, 0.0f, 0.0f}, Rgb(150, 152, 158)},
    {"Pants_ScaleTassets", P::box, {0.44f, 0.92f, 0.28f}, {0.0f, 0.0f, 0.0f}, Rgb(120, 140, 120)},
    {"Pants_RangerGreaves", P::box, {0.43f, 0.92f, 0.27f}, {0.0f, 0.0f, 0.0f}, Rgb(60, 100, 60)},
    {"Pants_PlateGreaves", P::box, {0.45f, 0.94f, 0.29f}, {0.0f, 0.0f, 0.0f}, Rgb(196, 198, 206)},
    {"Pants_WindrunnerLeggings", P::box, {0.42f, 0.92f, 0.26f}, {0.0f, 0.0f, 0.0f}, Rgb(170, 210, 230)},
    {"Pants_MarshstriderGreaves", P::box, {0.45f, 0.94f, 0.29f}, {0.0f, 0.0f, 0.0f}, Rgb(70, 120, 90)},
};
// The length of a box is its z size, that of a cylinder or capsule its y size. The z offset is
// about half the length, which puts the grip end at the anchor: the short sword, 0.7 long and
// offset by 0.35, runs from 0 to 0.7. The glaive, 1.6 long, is offset by only 0.7. A changed
// length needs a new offset.
constexpr PieceShape kWeaponPieces[] = {
    {"Weapon_ShortSword", P::box, {0.05f, 0.06f, 0.7f}, {0.0f, 0.0f, 0.35f}, Rgb(180, 182, 190)},
    {"Weapon_HandAxe", P::box, {0.06f, 0.22f, 0.55f}, {0.0f, 0.04f, 0.28f}, Rgb(130, 100, 70)},
    {"Weapon_Dagger", P::box, {0.04f, 0.05f, 0.4f}, {0.0f, 0.0f, 0.2f}, Rgb(200, 200, 210)},
    {"Weapon_Mace", P::cylinder, {0.14f, 0.7f, 0.14f}, {0.0f, 0.0f, 0.35f}, Rgb(110, 110, 118)},
    {"Weapon_LongSword", P::box, {0.05f, 0.07f, 1.0f}, {0.0f, 0.0f, 0.5f}, Rgb(200, 202, 210)},
    {"Weapon_BeardedAxe", P::box, {0.06f, 0.28f, 0.75f}, {0.0f, 0.05f, 0.38f}, Rgb(120, 120, 128)},
    {"Weapon_Rapier", P::box, {0.03f, 0.04f, 0.95f}, {0.0f, 0.0f, 0.48f}, Rgb(220, 220, 230)},
    {"Weapon_WarHammer", P::cylinder, {0.2f, 0.9f, 0.2f}, {0.0f, 0.0f, 0.45f}, Rgb(90, 90, 98)},
    {"Weapon_Glaive", P::capsule, {0.08f, 1.6f, 0.08f}, {0.0f, 0.0f, 0.7f}, Rgb(150, 130, 100)},
    {"Weapon_Claymore", P::box, {0.06f, 0.09f, 1.3f}, {0.0f, 0.0f, 0.65f}, Rgb(210, 212, 220)},
    {"Weapon_Bloodreaver", P::box, {0.07f, 0.32f, 0.85f}, {0.0f, 0.05f, 0.43f}, Rgb(150, 30, 30)},
    {"Weapon_Fangblade", P::box, {0.04f, 0.06f, 0.55f}, {0.0f, 0.0f, 0.28f}, Rgb(230, 230, 200)},
    {"Weapon_ThunderMaul", P::cylinder, {0.26f, 1.0f, 0.26f}, {0.0f, 0.0f, 0.5f}, Rgb(80, 110, 200)},
    {"Weapon_MarshKingsBlade", P::box, {0.06f, 0.09f, 1.2f}, {0.0f, 0.0f, 0.6f}, Rgb(214, 190, 120)},
};

// Copying one is cheap: the name and the span only point at constant data that lives as long as
// the program.
struct PartModel {
    std::string_view anchor;
    Vector3 position;
    std::span<const PieceShape> pieces;
};

// Indexed by EquipmentPart.
const std::array<PartModel, 4> kParts = {{
    {"Helmets", {0.0f, 1.65f, 0.0f}, kHelmetPieces},
    {"Armors", {0.0f, 1.25f, 0.0f}, kArmorPieces},
    {"Pants", {0.0f, 0.5f, 0.0f}, kPantsPieces},
    {"Weapons", {0.35f, 1.0f, 0.15f}, kWeaponPieces},
}};

// The cast to an unsigned type turns a negative value into a huge one, so the single comparison
// rejects values off either end of the table.
const PartModel* Find(EquipmentType::EquipmentPart part) {
    const auto index = static_cast<std::size_t>(part);
    return index < kParts.size() ? &kParts[index] : nullptr;
}

// The weapons case shares the final return, so that every path returns a list. A value outside the
// four parts would therefore get the weapons too; callers pass only listed parts.
std::vector<Ref<GameObject>>& ArrayOf(CharacterEquipment& equipment, EquipmentType::EquipmentPart part) {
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

}  // namespace

// The empty span lets callers loop over the result without a check for an unknown part.
std::span<const PieceShape> CharacterModel::Pieces(EquipmentType::EquipmentPart part) {
    const PartModel* model = Find(part);
    return model ? model->pieces : std::span<const PieceShape>{};
}

// The match is exact, case included, as in CharacterEquipment when it looks for the piece to show.
bool CharacterModel::HasPiece(EquipmentType::EquipmentPart part, std::string_view name) {
    for (const PieceShape& piece : Pieces(part)) {
        if (piece.name == name) return true;
    }
    return false;
}

std::string_view CharacterModel::AnchorName(EquipmentType::EquipmentPart part) {
    const PartModel* model = Find(part);
    return model ? model->anchor : std::string_view{};
}

Vector3 CharacterModel::AnchorPosition(EquipmentType::EquipmentPart part) {
    const PartModel* model = Find(part);
    return model ? model->position : Vector3{};
}

void CharacterModel::BuildEquipmentPieces(GameObject& modelRoot, CharacterEquipment& equipment) {
    // All four lists are checked before anything is created, so a refused call leaves the model
    // untouched. With the check inside the building loop, a filled list found late would leave
    // some parts already built.
    for (EquipmentType::EquipmentPart part : EquipmentType::kParts) {
        if (!ArrayOf(equipment, part).empty()) {
            Log::Error("CharacterModel: '" + modelRoot.name() +
                       "' already has its equipment pieces; not built again");
            return;
        }
    }
    for (EquipmentType::EquipmentPart part : EquipmentType::kParts) {
        // Find is dereferenced unchecked, which holds only while each part in
        // EquipmentType::kParts has an entry in this file's own kParts.
        const PartModel& model = *Find(part);
        GameObject* anchor = modelRoot.CreateChild(std::string(model.anchor));
        anchor->transform().SetLocalPosition(model.position);
        // A reference, so the pieces land in the component itself and not in a copy.
        std::vector<Ref<GameObject>>& pieces = ArrayOf(equipment, part);
        for (const PieceShape& shape : model.pieces) {
            GameObject* piece = anchor->CreateChild(std::string(shape.name));
            // Hidden before the shape is attached, so nothing draws a piece
            // that no outfit has chosen yet.
            piece->SetActive(false);
            auto* drawn = piece->AddComponent<EquipmentPiece>();
            drawn->primitive = shape.primitive;
            drawn->size = shape.size;
            drawn->offset = shape.offset;
            drawn->color = shape.color;
            // Pieces are listed in table order. The selected references are not set here, so the
            // model wears nothing until ActivEquipmentElement is called for a part.
            pieces.emplace_back(piece);
        }
    }
}

}  // namespace qm
