/*
 * Turns the live scene into snapshots of what the screen shows. A look finds the overlay and the
 * player, reads the player first, then refreshes the opponents, spell buttons, card panel and
 * windows. The order matters because the sphere query and the distances start from the player's
 * position. Results stay until the next look, and the spell shades of the previous one are needed
 * to tell which spells are cooling.
 */
#include "autopilot/BattleView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "overlay/CombatUI.h"
#include "overlay/LvlUpUpgradButton.h"
#include "overlay/SkillButton.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "presentation/CharacterUI.h"

namespace qm {
namespace {

constexpr const char* kPlayerTag = "Player";

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// Reads the number a label starts with, so "120/300" gives 120. from_chars leaves the value at 0
// when the text does not start with a number, and ReadFighter then counts the fighter as down.
float ShownNumber(const Text* text) {
    if (!text) return 0.0f;
    const std::string& shown = text->text();
    float value = 0.0f;
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}

// A fighter read off its overhead panel; false for an object without one.
bool ReadFighter(GameObject& body, SeenFighter& seen) {
    const CharacterUI* panel = body.GetComponent<CharacterUI>();
    if (!panel) return false;
    const Transform& transform = body.transform();
    seen.body = &body;
    seen.position = transform.position();
    const Vector3 forward = Flat(transform.forward());
    // A body pointing almost straight up or down has no usable horizontal facing (length under
    // 0.0001), so a fixed forward vector keeps the facing at unit length.
    seen.forward = forward.SqrMagnitude() > 1e-8f ? forward.Normalized() : Vector3::forward();
    const Image* bar = panel->healthBar.Get();
    seen.health = bar ? bar->fillAmount() : 1.0f;
    seen.hitPoints = ShownNumber(panel->healthText.Get());
    seen.down = seen.hitPoints <= 0.0f;
    return true;
}

std::string PictureName(const Image* image) {
    if (!image || !image->sprite()) return {};
    return image->sprite()->name;
}

// Where a press would land on `object`.
SeenControl Control(GameObject* object) {
    // Starts out not shown and without an object. An inactive object, or one without a rectangle,
    // returns it like that, and Reachable() then answers false.
    SeenControl control;
    if (!object || !object->activeInHierarchy()) return control;
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect) return control;
    control.shown = true;
    control.point = rect->screenRect().center();
    control.object = object;
    return control;
}

// A window or path that isn't found gives a hidden control, so callers need no null checks of
// their own.
SeenControl ControlIn(const Ref<GameObject>& window, const char* path) {
    const GameObject* shown = window.Get();
    const Transform* found = shown ? shown->transform().Find(path) : nullptr;
    return Control(found ? &found->gameObject() : nullptr);
}

}  // namespace

// The topmost graphic at the control's centre must be the control or one of
// its children.
bool SeenControl::Reachable() const {
    const GameObject* target = object.Get();
    if (!shown || !target || !target->activeInHierarchy()) return false;
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(point);
    // The front hit is the topmost graphic. With no hit at all nothing would take the press, so
    // the control counts as out of reach.
    const GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    return top && top->transform().IsChildOf(target->transform());
}

bool SeenFighter::Faces(Vector3 point, float degrees) const {
    const Vector3 to = Flat(point - position);
    // Standing on the point leaves no direction to measure, which counts as facing it. Otherwise
    // `degrees` is the angle to either side: 30 accepts a cone 60 degrees wide.
    if (to.SqrMagnitude() < 1e-8f) return true;
    return Vector3::Angle(forward, to) <= degrees;
}

// Defined here, where CombatUI and GameObject are complete types; the header only forward-declares
// them.
BattleView::BattleView() = default;
BattleView::~BattleView() = default;

bool BattleView::Attach() {
    // The scene is searched only for a reference that is still empty, and a later look tries again
    // for whichever was not found.
    if (!ui_) ui_ = FindObjectOfType<CombatUI>();
    if (!player_) player_ = FindWithTag(kPlayerTag);
    return ui_ && player_;
}

bool BattleView::Look() {
    // A failed look returns before anything is written, so the last snapshot and its frame number
    // remain as they were.
    if (!Attach()) return false;
    const std::int64_t previous = frame_;
    frame_ = Time::frameCount();
    // A player without an overhead panel gets default values, so nothing from an older look
    // lingers in me_.
    if (!ReadFighter(*player_.Get(), me_)) me_ = SeenFighter{};
    LookAtFighters();
    // Shades are compared between looks in different frames only: in one
    // frame nothing has moved.
    if (frame_ != previous) LookAtSpells();
    LookAtChoice();
    LookAtWindows();
    return true;
}

void BattleView::LookAtFighters() {
    others_.clear();
    const GameObject* self = player_.Get();
    Physics::OverlapSphereNonAlloc(me_.position, kSight, hits_, fighterLayers);
    // The nearest bodies first, by their colliders' places alone: in a crowd
    // only the few a player would look at have their panels read.
    near_.clear();
    for (Collider* collider : hits_) {
        // Height is dropped, and squared distances are enough for ordering, which saves a square
        // root per collider.
        near_.push_back({Flat(collider->transform().position() - me_.position).SqrMagnitude(), collider});
    }
    // Twice the limit is sorted because the player's own body, extra colliders and objects without
    // a panel drop out below. With 60 hits, the nearest 48 are ordered and the loop ends once 24
    // fighters are kept.
    const std::size_t keep = std::min(near_.size(), 2 * kMostSeen);
    std::partial_sort(near_.begin(), near_.begin() + static_cast<std::ptrdiff_t>(keep), near_.end(),
                      [](const Near& a, const Near& b) { return a.squaredDistance < b.squaredDistance; });
    for (std::size_t i = 0; i < keep && others_.size() < kMostSeen; ++i) {
        Collider* collider = near_[i].collider;
        Rigidbody* body = collider->attachedRigidbody();
        // A collider may sit on a child object, so the rigidbody's owner stands for the whole
        // fighter. Both the self check and the duplicate check compare this object.
        GameObject& object = body ? body->gameObject() : collider->gameObject();
        if (&object == self) continue;
        // A fighter with several colliders is one fighter.
        if (std::any_of(others_.begin(), others_.end(),
                        [&](const SeenFighter& seen) { return seen.body.Get() == &object; }))
            continue;
        SeenFighter seen;
        if (!ReadFighter(object, seen)) continue;
        seen.distance = Flat(seen.position - me_.position).Magnitude();
        others_.push_back(std::move(seen));
    }
    // Candidates came in order of their colliders' places, but distance is measured to the
    // fighter's own position, so the order can differ and is settled again here.
    std::stable_sort(others_.begin(), others_.end(),
                     [](const SeenFighter& a, const SeenFighter& b) { return a.distance < b.distance; });
}

void BattleView::LookAtSpells() {
    const CombatUI& ui = *ui_.Get();
    // Slot k mirrors overlay button k. A hidden button is blanked, not removed, so the later slots
    // keep their indexes.
    for (std::size_t k = 0; k < spells_.size(); ++k) {
        SeenSpell& spell = spells_[k];
        const GameObject* object = ui.skillButtonList[k].Get();
        const SkillButton* button = object ? object->GetComponent<SkillButton>() : nullptr;
        spell.shown = object && object->activeInHierarchy() && button;
        if (!spell.shown) {
            // This also clears the remembered shade, so a button that comes back with its shade
            // above empty reads as cooling on its first look.
            spell = SeenSpell{};
            continue;
        }
        spell.type = Spells::Parse(PictureName(button->imageSkill.Get()));
        const Image* shade = button->imageCd.Get();
        const float now = shade ? shade->fillAmount() : 0.0f;
        // A ready button leaves its shade where the last sweep ended, a
        // hair above empty; a sweeping one changes every frame.
        spell.cooling = now > 0.0f && now != spell.shade;
        // Stored only after the comparison above. A shade going from 0.62 to 0.60 is cooling,
        // while one resting at 0.01 in both looks is ready.
        spell.shade = now;
    }
}

void BattleView::LookAtChoice() {
    const GameObject* panel = ui_->newSkillList.Get();
    choice_.open = panel && panel->activeInHierarchy();
    choice_.names.clear();
    choice_.cards.clear();
    if (!choice_.open) return;
    for (LvlUpUpgradButton* card : panel->GetComponentsInChildren<LvlUpUpgradButton>()) {
        if (!card->gameObject().activeInHierarchy()) continue;
        // Names and cards are filled in step, since the index chosen among the names is used to
        // find the card to press.
        choice_.names.push_back(PictureName(card->upgradImage.Get()));
        choice_.cards.push_back(Control(&card->gameObject()));
    }
}

void BattleView::LookAtWindows() {
    const CombatUI& ui = *ui_.Get();
    SeenWindows& w = windows_;
    // Clearing everything first leaves the controls of a closed window not shown, instead of
    // keeping their last positions.
    w = SeenWindows{};
    w.revivalShown = ui.resurrectionWindowShown();
    if (w.revivalShown) {
        w.revive = ControlIn(ui.resurrectionWindow, "Panel/Accept");
        w.decline = ControlIn(ui.resurrectionWindow, "Panel/Decline");
    }
    w.endShown = ui.winWindowShown();
    if (w.endShown) {
        w.doubleReward = ControlIn(ui.winWindow, "Panel/X2Button");
        w.toMenu = ControlIn(ui.winWindow, "Panel/ExitToMenu");
    }
    w.exitShown = ui.exitBattleWindowShown();
    if (w.exitShown) {
        w.leave = ControlIn(ui.exitBattleWindow, "Panel/Leave");
        w.stay = ControlIn(ui.exitBattleWindow, "Panel/Stay");
    }
}

}  // namespace qm
