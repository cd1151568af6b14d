#include "presentation/DamagePopup.h"

#include <string>

#include "framework/GameAssets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/TextMesh.h"
#include "presentation/DamagePopupLimit.h"

namespace qm {
namespace {

constexpr int kCriticalTextSize = 7;
constexpr float kFadePerSecond = 3.0f;  // alpha lost per second once the timer has run out
constexpr float kSwellUntil = 0.5f;     // seconds left on the timer when growing turns to shrinking

}  // namespace

DamagePopup* DamagePopup::Create(Vector3 position, int damageAmount, typeDamage _typeDamage) {
    GameAssets* assets = GameAssets::instance();  // logs "Can't find GameAssets!" when absent
    if (!assets) return nullptr;
    GameObject* original = assets->pfDamagePopup.Get();
    if (!original) {
        Log::Error("DamagePopup::Create: GameAssets has no pfDamagePopup template; no number is shown");
        return nullptr;
    }
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    DamagePopupLimit& limit = scene->Service<DamagePopupLimit>();
    const DamagePopupLimit::Room room = limit.Claim(position);
    if (room.full) {
        if (!room.reused) return nullptr;  // it would be the least visible of all
        if (const DamagePopup* fresh = original->GetComponent<DamagePopup>()) {
            room.reused->Restart(*fresh, position);
            room.reused->Setup(damageAmount, _typeDamage);
            return room.reused;
        }
    }
    GameObject* clone = Instantiate(original, position, original->transform().rotation());
    if (!clone) return nullptr;
    DamagePopup* popup = clone->GetComponent<DamagePopup>();
    if (!popup) {
        // Without the component nothing would ever remove the clone.
        Log::Error("DamagePopup::Create: the template '" + original->name() +
                   "' has no DamagePopup on its root; the clone is removed");
        DestroyImmediate(clone);
        return nullptr;
    }
    popup->Setup(damageAmount, _typeDamage);
    limit.Add(*popup, position);
    return popup;
}

void DamagePopup::Awake() {
    textMesh = GetComponentInChildren<TextMesh>(true);
    if (TextMesh* text = textMesh.Get()) {
        // A kind outside the table leaves the colour alone; the fade then
        // starts from the text's own colour rather than from black.
        textColor = text->color();
    } else {
        Log::Error("DamagePopup on '" + name() + "' finds no TextMesh among its children; it shows nothing");
    }
}

void DamagePopup::OnClone(const CloneMap& map) { map.Remap(textMesh); }

void DamagePopup::Setup(int _amount, typeDamage _typeDamage) {
    disappearTimer = DISAPPEAR_TIMER_MAX;
    const std::string number = std::to_string(_amount);
    const Color* color = nullptr;
    std::string text;
    switch (_typeDamage) {
        case normal:
            color = &normalColor;
            text = number;
            break;
        case critically:
            color = &criticallyColor;
            text = number;
            break;
        case healing:
            color = &healingColor;
            text = "+" + number;
            break;
        case dodge:
            color = &dodgeColor;
            text = "Мимо";  // the same word in every language
            break;
        case bleeding:
            color = &bleedingColor;
            text = number;
            break;
    }
    if (!color) return;
    textColor = *color;
    TextMesh* mesh = textMesh.Get();
    if (!mesh) return;
    mesh->SetColor(textColor);
    mesh->SetText(std::move(text));
    if (_typeDamage == critically) mesh->SetFontSize(kCriticalTextSize);
}

void DamagePopup::Restart(const DamagePopup& original, Vector3 position) {
    transform().SetPosition(position);
    transform().SetRotation(original.transform().rotation());
    disappearTimer = DISAPPEAR_TIMER_MAX;
    TextMesh* mesh = textMesh.Get();
    // A template never wakes, so its own textMesh is unset: look it up.
    const TextMesh* fresh = original.GetComponentInChildren<TextMesh>(true);
    if (!mesh || !fresh) return;
    // What Setup and the ticks change, back to the template's.
    mesh->transform().SetLocalPosition(fresh->transform().localPosition());
    mesh->transform().SetLocalScale(fresh->transform().localScale());
    mesh->SetText(fresh->text());
    mesh->SetColor(fresh->color());
    mesh->SetFontSize(fresh->fontSize());
    textColor = fresh->color();
}

void DamagePopup::OnTick() {
    const float dt = Time::deltaTime();
    TextMesh* mesh = textMesh.Get();
    if (mesh) {
        Transform& text = mesh->transform();
        Vector3 position = text.localPosition();
        position.y += dt;  // one unit per second
        text.SetLocalPosition(position);
        const float growth = disappearTimer > kSwellUntil ? dt : -dt;
        text.SetLocalScale(text.localScale() + Vector3{growth, growth, growth});
    }
    disappearTimer -= dt;
    if (disappearTimer < 0.0f) {
        textColor.a -= kFadePerSecond * dt;
        if (mesh) mesh->SetColor(textColor);
        if (textColor.a <= 0.0f) DestroyImmediate(&gameObject());
    }
}

}  // namespace qm
