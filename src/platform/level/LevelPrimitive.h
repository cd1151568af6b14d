#pragma once

#include <string>
#include "platform/core/Component.h"

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace qm {

/// What a level object looks like, for the renderer: a primitive solid of
/// `size` (units, centred on the object) in one flat colour, or dressed in a
/// picture. The physics shape of the object is a separate collider of the
/// same size.
class LevelPrimitive : public Component {
public:
    enum class Kind { Box };

    LevelPrimitive() = default;
    LevelPrimitive(Kind shapeKind, Vector3 shapeSize, Color shapeColor)
        : kind(shapeKind), size(shapeSize), color(shapeColor) {}

    Kind kind = Kind::Box;
    Vector3 size = Vector3::one();
    Color color = Color::gray();      ///< also what shows where the picture cannot be read
    std::string texture;              ///< a picture's resource path; empty: the flat colour
    Vector2 textureTile{1.0f, 1.0f};  ///< units of surface per copy of the picture
    bool castsShadow = true;
};

/// A model placed in a level for its look: no collider, no part in navigation.
class LevelProp : public Component {
public:
    LevelProp() = default;
    explicit LevelProp(std::string modelPath) : model(std::move(modelPath)) {}

    std::string model;  ///< resource path ("Models/Props/Crate")
};

}  // namespace qm
