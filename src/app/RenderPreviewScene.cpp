/*
 * Builds a sandbox scene in code: a camera, a sun, a floor with three props, a slowly turning ring
 * of six coloured fighters and a battle-like HUD on top. The builder runs from top to bottom, and
 * later steps use what earlier ones made: the popup copies the camera's rotation and hangs from
 * the ring's first fighter, and the cooldown dial looks up a spell slot made just before it. Once
 * built, the ring's Turntable is the one moving part defined here. Registration hands the builder
 * function to SceneManager under the scene's name.
 */
#include "app/RenderPreviewScene.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiObjects.h"
#include "scenes/PrimitiveFighter.h"

namespace qm {
namespace {

/// Turns its object around the world's up axis, so the preview shows motion.
class Turntable : public Component {
public:
    Turntable() = default;
    explicit Turntable(float degreesPerSecond) : degreesPerSecond_(degreesPerSecond) {}
    Turntable(const Turntable&) = default;

protected:
    void Update() override {
        // Scaling by the frame's time keeps the speed independent of the frame rate: at 12 degrees
        // per second a frame of 1/60 s turns 0.2 degrees, and a full circle takes 30 seconds.
        // World space keeps the axis upright even if the object itself is tilted.
        transform().Rotate(Vector3::up(), degreesPerSecond_ * Time::deltaTime(), Space::World);
    }

private:
    // Degrees per second; the default serves a Turntable made without a speed, while the ring
    // passes its own 12.
    float degreesPerSecond_ = 30.0f;
};

// Pins a widget to one point of its parent: with both anchors equal the rectangle keeps its given
// size when the parent is resized, and `position` is an offset from that point. Anchor {1, 0} with
// {-140, 140}, for instance, lies 140 units in from the right edge and 140 up from the bottom.
RectTransform* Widget(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rect = CreateUiObject(parent, name, size);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Adds the image to the rectangle's own object and returns it, for callers that go on to set a
// fill or a colour.
Image* Picture(RectTransform& rect, const char* atlas, const char* sprite,
               Image::Type type = Image::Type::Simple) {
    auto* image = rect.gameObject().AddComponent<Image>(SpriteAtlas::FindSprite(atlas, sprite));
    image->SetType(type);
    return image;
}

// A battle-like overlay: the title panel, a health bar, the joystick, the
// attack control and spell slots, to show the interface drawing at work.
void BuildPreviewHud(Scene& scene) {
    Canvas* canvas = CreateOverlayCanvas(scene, "HUD", {1280.0f, 720.0f}, 0.5f);
    GameObject& root = canvas->gameObject();
    RectTransform* panel = Widget(root, "Title", {0.5f, 1.0f}, {0.0f, -50.0f}, {520.0f, 76.0f});
    Picture(*panel, "GUI", "panel", Image::Type::Sliced);
    RectTransform* title = CreateUiObject(panel->gameObject(), "Label", {500.0f, 70.0f});
    auto* text = title->gameObject().AddComponent<Text>(
        "Quillmarsh — <color=orange>Арена</color> <color=#7FD4FF>preview</color>");
    text->SetFontSize(30);
    text->SetAlignment(TextAnchor::MiddleCenter);

    RectTransform* back = Widget(root, "Health", {0.0f, 1.0f}, {170.0f, -40.0f}, {300.0f, 26.0f});
    Picture(*back, "GUI", "bar_background", Image::Type::Sliced);
    // Four units smaller both ways than the 300 by 26 background, which leaves room for a rim
    // around the fill.
    RectTransform* fill = CreateUiObject(back->gameObject(), "Fill", {296.0f, 22.0f});
    Image* bar = Picture(*fill, "GUI", "bar_fill", Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.7f);
    bar->SetColor(Color::FromBytes(220, 60, 50));

    RectTransform* ring = Widget(root, "Joystick", {0.0f, 0.0f}, {170.0f, 170.0f}, {240.0f, 240.0f});
    Picture(*ring, "GUI", "joystick_ring");
    // The knob is a child of the ring, so its offset is relative to the ring and shows the stick
    // pushed a little to the right and up.
    RectTransform* knob = CreateUiObject(ring->gameObject(), "Knob", {110.0f, 110.0f});
    knob->SetAnchoredPosition({30.0f, 20.0f});
    Picture(*knob, "GUI", "joystick_knob");

    Picture(*Widget(root, "Attack", {1.0f, 0.0f}, {-140.0f, 140.0f}, {170.0f, 170.0f}), "GUI",
            "attack_button");
    const char* spells[] = {"iceBall", "shield", "fieryLunge"};
    // The slots climb in a slanted column: their offsets come out as {-330, 70}, {-290, 170} and
    // {-250, 270}.
    for (int i = 0; i < 3; ++i) {
        RectTransform* slot =
            Widget(root, "Spell", {1.0f, 0.0f},
                   {-330.0f + 40.0f * static_cast<float>(i), 70.0f + 100.0f * static_cast<float>(i)},
                   {96.0f, 96.0f});
        Picture(*slot, "GUI", "spell_slot");
        Picture(*CreateUiObject(slot->gameObject(), "Icon", {64.0f, 64.0f}), "Icons", spells[i]);
    }
    // The three slots share the name "Spell", so the lookup by name settles which of them gets the
    // dial. Its result is used at once, so this has to come after the loop that makes the slots.
    RectTransform* cooldown =
        CreateUiObject(root.transform().Find("Spell")->gameObject(), "Cooldown", {88.0f, 88.0f});
    Image* dial = Picture(*cooldown, "GUI", "cooldown", Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillOrigin(2);
    dial->SetFillAmount(0.35f);
}

void BuildRenderPreview(Scene& scene) {
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    // From a height of 7, looking 30 degrees down, the view axis meets the floor about 7 / tan 30
    // = 12.1 units ahead, at z = 1.1, close to the centre of the ring.
    cameraObject->transform().SetPosition({0.0f, 7.0f, -11.0f});
    cameraObject->transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(55.0f);
    camera->SetClipPlanes(0.3f, 200.0f);
    camera->SetBackgroundColor(Color::FromBytes(128, 170, 214));

    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();
    RenderSettings::SetAmbientLight(Color::FromBytes(92, 100, 118));

    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().SetLocalScale({3.0f, 1.0f, 3.0f});
    floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, Color::FromBytes(120, 150, 92));

    // A few props so the light's direction reads at a glance.
    GameObject* props = scene.CreateGameObject("Props");
    CreatePrimitive(*props, PrimitiveType::Box, Color::FromBytes(200, 40, 40), {-6.0f, 0.5f, 4.0f},
                    Vector3::one());
    CreatePrimitive(*props, PrimitiveType::Cylinder, Color::FromBytes(150, 140, 130), {6.0f, 1.0f, 5.0f},
                    {0.8f, 1.0f, 0.8f});
    CreatePrimitive(*props, PrimitiveType::Cone, Color::FromBytes(220, 180, 60), {-5.0f, 1.0f, -3.0f},
                    {1.0f, 1.0f, 1.0f});

    const std::array<Color, 6> armours = {Color::FromBytes(70, 110, 200), Color::FromBytes(190, 60, 50),
                                          Color::FromBytes(230, 190, 60), Color::FromBytes(90, 170, 90),
                                          Color::FromBytes(150, 90, 190), Color::FromBytes(230, 230, 230)};
    GameObject* ring = scene.CreateGameObject("Fighters");
    ring->AddComponent<Turntable>(12.0f);
    for (std::size_t i = 0; i < armours.size(); ++i) {
        // Six armours give steps of 360 / 6 = 60 degrees, from 0 to 300. Another colour in the
        // array adds a fighter and narrows the steps.
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(armours.size());
        GameObject* fighter = ring->CreateChild("Fighter " + std::to_string(i + 1));
        // One yaw serves both place and heading: it swings the 3.5 unit offset round the centre
        // and, with a half turn added, points the fighter back along it. Without the half turn the
        // fighter would look outwards.
        const Quaternion around = Quaternion::Euler(0.0f, angle, 0.0f);
        fighter->transform().SetLocalPosition(around * Vector3{0.0f, 0.0f, 3.5f});
        fighter->transform().SetLocalRotation(around *
                                              Quaternion::Euler(0.0f, 180.0f, 0.0f));  // facing the centre
        BuildPrimitiveFighter(*fighter, armours[i]);
    }
    // A floating number over the first fighter, as damage popups show.
    GameObject* popup = ring->transform().GetChild(0)->gameObject().CreateChild("Popup");
    popup->transform().SetLocalPosition({0.0f, 2.8f, 0.0f});
    // The camera's world rotation is copied once, so the text lines up with the view as built; as
    // a descendant of the ring it then turns along with it.
    popup->transform().SetRotation(cameraObject->transform().rotation());
    auto* number = popup->AddComponent<TextMesh>("-25 <color=#FFD24A>крит</color>");
    number->SetFontSize(5);
    number->SetColor(Color::FromBytes(255, 90, 70));
    BuildPreviewHud(scene);
}

}  // namespace

void RegisterRenderPreviewScene() { SceneManager::Register(kRenderPreviewScene, BuildRenderPreview); }

}  // namespace qm
