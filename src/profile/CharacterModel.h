#pragma once

#include <span>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "profile/EquipmentPiece.h"
#include "profile/EquipmentType.h"

namespace qm {

class CharacterEquipment;
class GameObject;

/// The character model's equipment pieces: every piece a fighter can wear,
/// by part, with the shape it is drawn with. An item's `equipmentModel` must
/// be one of these names for the item to show on a character.
class CharacterModel {
public:
    struct PieceShape {
        std::string_view name;  ///< the piece object's name
        EquipmentPiece::Primitive primitive;
        Vector3 size;
        Vector3 offset;
        Color color;
    };

    /// The pieces of one part, in the order they are built and stored in the
    /// CharacterEquipment arrays; empty for a value outside the four parts.
    static std::span<const PieceShape> Pieces(EquipmentType::EquipmentPart part);
    static bool HasPiece(EquipmentType::EquipmentPart part, std::string_view name);

    /// The name of the child object that groups a part's pieces: "Helmets",
    /// "Armors", "Pants" or "Weapons".
    static std::string_view AnchorName(EquipmentType::EquipmentPart part);
    /// Where a part's anchor sits on the model, in the model root's space
    /// (a fighter about 1.8 units tall, facing +z, weapon in the right hand).
    static Vector3 AnchorPosition(EquipmentType::EquipmentPart part);

    /// Gives the model under `modelRoot` its pieces: one anchor child per part,
    /// and under it one hidden child object per piece carrying its
    /// EquipmentPiece shape; then fills `equipment`'s four arrays with them.
    /// A model that already has pieces (an `equipment` with a filled array)
    /// is logged and left as it is.
    static void BuildEquipmentPieces(GameObject& modelRoot, CharacterEquipment& equipment);
};

}  // namespace qm
