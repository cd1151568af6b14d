#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace qm {

/// What a renderer needs to draw one equipment model piece until the game has
/// real meshes: a primitive of a size and colour, placed at an offset from the
/// piece's object. The piece is shown and hidden with its object
/// (CharacterEquipment::ActivEquipmentElement).
class EquipmentPiece : public Component {
public:
    enum class Primitive { box, sphere, capsule, cylinder };

    Primitive primitive = Primitive::box;
    Vector3 size;    ///< extent along x, y, z, in units (a sphere uses x as its diameter)
    Vector3 offset;  ///< centre of the primitive, in the piece object's own space
    Color color;
};

}  // namespace qm
