#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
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
    /// The fighter fell for good (a bot): its panel stops turning with a body that lies still.
    void FighterFell();

protected:
    void LateUpdate() override;
    void OnClone(const CloneMap& map) override;

private:
    // One step of the glide: toward its end while it lasts, then the end itself.
    void Glide(Image& bar);

    float updateSpeedSeconds = 0.5f;  // one glide of the bar
    // The glide under way: a new one starts from wherever the bar is.
    bool gliding_ = false;
    float glideFrom_ = 1.0f;
    float glideTo_ = 1.0f;
    float glideElapsed_ = 0.0f;     // seconds
    std::int64_t glideFrame_ = -1;  // the frame it started in, whose step it took at once
};

}  // namespace qm
