#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace qm {

/// What a level object looks like, for the renderer: a primitive solid of
/// `size` (units, centred on the object) in one flat colour. The physics
/// shape of the object is a separate collider of the same size.
class LevelPrimitive : public Component {
public:
    enum class Kind { Box };

    LevelPrimitive() = default;
    LevelPrimitive(Kind shapeKind, Vector3 shapeSize, Color shapeColor)
        : kind(shapeKind), size(shapeSize), color(shapeColor) {}

    Kind kind = Kind::Box;
    Vector3 size = Vector3::one();
    Color color = Color::gray();
};

}  // namespace qm
