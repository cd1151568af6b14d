#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "presentation/DamagePopup.h"

namespace qm {

class Canvas;
class Image;
class Text;

/// A fighter's overhead panel: a health bar that glides to each new value,
/// the hit points as text and the name. The panel's PanelFacing holds it at
/// the camera's tilt.
class CharacterUI : public Component {
public:
    Ref<Canvas> characterUiCanvas;  ///< the world-space panel above the fighter
    Ref<Image> healthBar;           ///< filled image, 0..1
    Ref<Text> characterName;
    Ref<Text> healthText;
    Ref<Transform> characterTransform;  ///< the fighter's body, which the panel rides on

    /// Starts a glide of the bar to currentHp / _maxHp and shows currentHp.
    void UpdateHealthBar(float currentHp, float _maxHp);
    /// A floating number of this kind over the fighter.
    void PopupHealthChanges(DamagePopup::typeDamage _typeDamage, int value);
    void ChangeName(const std::string& _name);

protected:
    void OnClone(const CloneMap& map) override;

private:
    Coroutine Glide(float pct);

    float updateSpeedSeconds = 0.5f;  // one glide of the bar
};

}  // namespace qm
