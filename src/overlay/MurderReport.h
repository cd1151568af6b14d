#pragma once

#include <string>
#include <vector>

#include "overlay/KillFeedEntry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace qm {

class Image;
class Text;

/// One kill-feed line: the killer's name, a skull and the victim's name, each
/// name in a colour drawn from the palette. It is cloned at the world origin,
/// moves itself to the end of the overlay's feed (`CombatUI::killList`) on
/// its first frame, stays fully visible for one second, then fades to
/// nothing over `timer` seconds and is destroyed: `timer` + 1 s in all.
/// Lines are independent; any number may be on screen at once.
class MurderReport : public Component, public KillFeedEntry {
public:
    /// The hold before the fade, seconds; what `showTimer` starts at.
    static constexpr float kShowSeconds = 1.0f;

    Ref<Text> KillerName;
    Ref<Image> SkullImage;
    Ref<Text> DeadName;
    /// The names' palette; each name draws its own index, so both may match.
    std::vector<Color> colorMas;
    /// Length of the fade-out, seconds; above 0.
    float timer = 1.5f;

    /// Colours the names from the palette, writes them, and schedules the
    /// line's removal `timer` + 1 s from now. Called in the frame the line is
    /// cloned. An empty palette keeps the template's colours (logged).
    void StartLoadInfo(std::string _killerName, std::string _deadName) override;

    /// Seconds left in the fully visible hold (1 at creation).
    float showTimeLeft() const { return showTimer; }
    /// Seconds left in the fade once it has begun.
    float fadeTimeLeft() const { return currentTimer; }

protected:
    void Start() override;
    void Update() override;
    void OnClone(const CloneMap& map) override;

private:
    void SetAlpha(float alpha);

    float currentTimer = 0.0f;
    float showTimer = kShowSeconds;
};

}  // namespace qm
