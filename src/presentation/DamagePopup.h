#pragma once

#include <cstdint>

#include "framework/MonoCached.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace qm {

class TextMesh;

/// One floating number over a fighter: rises, swells, shrinks and fades in
/// about 1.33 s, then destroys itself at once. Made from the popup template
/// of GameAssets for every change of hit points; at the scene's
/// DamagePopupLimit the least visible popup is started over instead.
class DamagePopup : public MonoCached {
public:
    /// The kind of a popup; stored as a 32-bit integer.
    enum typeDamage : std::int32_t { normal = 0, critically = 1, healing = 2, dodge = 3, bleeding = 4 };

    static constexpr float DISAPPEAR_TIMER_MAX = 1.0f;  ///< seconds shown before the fade

    Color normalColor;
    Color criticallyColor;
    Color healingColor;
    Color dodgeColor;
    Color bleedingColor;

    /// A popup from the template at `position` with the template's rotation,
    /// set up with the amount and kind; nullptr (logged) without a template.
    /// At the scene's DamagePopupLimit it is the least visible live popup,
    /// started over here, or nullptr (quietly) when this one would itself be
    /// the least visible.
    static DamagePopup* Create(Vector3 position, int damageAmount, typeDamage _typeDamage);

    /// Gives the popup its kind and number; a kind outside 0..4 changes nothing.
    void Setup(int _amount, typeDamage _typeDamage);

    void OnTick() override;

    /// Starts this popup over as a fresh clone of `original` (the template)
    /// at `position`, ready for Setup: how DamagePopupLimit turns the least
    /// visible live popup into a new one without making or destroying objects.
    void Restart(const DamagePopup& original, Vector3 position);

protected:
    void Awake() override;
    void OnClone(const CloneMap& map) override;

private:
    Ref<TextMesh> textMesh;
    float disappearTimer = DISAPPEAR_TIMER_MAX;
    Color textColor;
};

}  // namespace qm
