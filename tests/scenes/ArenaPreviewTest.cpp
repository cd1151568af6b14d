// The arena sandbox drawn by the real renderer: what a player sees of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Find.h"
#include "platform/render/Camera.h"
#include "platform/render/GlWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ArenaPreviewScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace qm {
namespace {

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class ArenaPreviewTest : public testing::GlWorld {
protected:
    static constexpr int kW = 640;
    static constexpr int kH = 360;
    ArenaPreviewTest() : GlWorld(kW, kH) {}

    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AddSimulationSystems(*engine);
        RegisterGameScenes();
        ASSERT_TRUE(engine->LoadSceneNow(kArenaPreviewScene));
    }

    // The pixel at screen point (x, y), origin bottom-left as the interface
    // and the camera count; the picture's rows run from the top.
    static Color At(const Bitmap& picture, int x, int y) {
        return picture.GetPixel(x, picture.height - 1 - y);
    }

    // Pixels of `picture` inside `rect` (screen pixels) that `match` accepts.
    template <class Match>
    static int Count(const Bitmap& picture, Rect rect, Match match) {
        int count = 0;
        const int y0 = std::max(0, static_cast<int>(rect.yMin()));
        const int y1 = std::min(picture.height, static_cast<int>(rect.yMax()) + 1);
        const int x0 = std::max(0, static_cast<int>(rect.xMin()));
        const int x1 = std::min(picture.width, static_cast<int>(rect.xMax()) + 1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (match(At(picture, x, y))) ++count;
            }
        }
        return count;
    }
};

// The floor shows its flagstones, not one flat colour: between the centre
// and the southern low wall (lit, clear of fighters at the start) the
// light varies from stone to stone and the joints between them read dark.
TEST_F(ArenaPreviewTest, TheFloorShowsItsFlagstonesAndTheWallsAreDarkerAtTheEdges) {
    engine->Run(5, 1.0f / 60.0f);
    Bitmap frame = Frame();
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    std::vector<float> light;
    float sum = 0.0f;
    for (float x = -3.0f; x <= 3.0f; x += 0.05f) {
        for (float z = -7.0f; z <= -5.0f; z += 0.25f) {
            const Vector3 s = camera->WorldToScreenPoint({x, 0.0f, z});
            light.push_back(Luminance(At(frame, static_cast<int>(s.x), static_cast<int>(s.y))));
            sum += light.back();
        }
    }
    const float mean = sum / static_cast<float>(light.size());
    float spread = 0.0f;
    int joints = 0;
    for (float l : light) {
        spread += (l - mean) * (l - mean);
        joints += l < 0.8f * mean;
    }
    spread = std::sqrt(spread / static_cast<float>(light.size()));
    EXPECT_GT(spread, 0.04f) << "a flat floor would be one shade";
    EXPECT_GT(joints, static_cast<int>(light.size()) / 200) << "the dark joints between the flags";
    const Color centre = At(frame, kW / 2, kH * 35 / 100);  // in front of the centre block
    EXPECT_GE(centre.r, centre.b) << "warm stone in the late sun";
    // The inner faces of the side walls, near the bottom corners, face away
    // from the sun and read darker than the lit floor.
    for (int x : {kW * 9 / 100, kW * 91 / 100}) {
        Color wall = At(frame, x, kH * 20 / 100);
        EXPECT_LT(Luminance(wall), mean * 0.85f) << "wall at x " << x;
    }
}

TEST_F(ArenaPreviewTest, LabelsHaveGlyphsInLatinAndCyrillic) {
    Bitmap frame = Frame();
    struct Case {
        const char* path;
        bool (*ink)(Color);
    };
    const Case cases[] = {
        {"Screen/Title/English", [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }},
        {"Screen/Title/Russian",
         [](Color c) { return c.r > 0.8f && c.g > 0.45f && c.g < 0.8f && c.b < 0.35f; }},
    };
    for (const Case& c : cases) {
        GameObject* canvas = FindGameObject("Screen");
        ASSERT_NE(canvas, nullptr);
        Transform* label = canvas->transform().Find(std::string(c.path).substr(7));
        ASSERT_NE(label, nullptr) << c.path;
        Rect rect = label->gameObject().GetComponent<RectTransform>()->screenRect();
        int ink = Count(frame, rect, c.ink);
        EXPECT_GT(ink, 15) << c.path << ": glyphs drawn inside the label's rectangle";
        EXPECT_LT(ink, static_cast<int>(rect.width * rect.height) / 2)
            << c.path << ": only the letters are inked";
    }
}

TEST_F(ArenaPreviewTest, OverheadBarFillsInProportion) {
    engine->Run(2, 1.0f / 60.0f);
    GameObject* fighter = FindGameObject("Fighter 1");
    ASSERT_NE(fighter, nullptr);
    // Hold the fighter still and alone, and stop the floating numbers, so
    // only the bar's own pixels are counted.
    for (GameObject* other : FindGameObjectsWithTag("Fighter")) other->SetActive(other == fighter);
    for (Component* c : fighter->GetComponents<Component>()) {
        if (c != &fighter->transform()) c->SetEnabled(false);
    }
    FindGameObject("Numbers")->SetActive(false);
    while (GameObject* number = FindGameObject("Number")) Object::DestroyImmediate(number);
    Transform* fillObject = fighter->transform().Find("Overhead/Bar/Fill");
    ASSERT_NE(fillObject, nullptr);
    auto* fill = fillObject->gameObject().GetComponent<Image>();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Close enough that the bar spans many pixels.
    Vector3 barCentre = fillObject->position();
    camera->transform().SetPosition(barCentre + Vector3{0.0f, 1.2f, -1.4f});
    camera->transform().LookAt(barCentre);
    auto corners = fillObject->gameObject().GetComponent<RectTransform>()->GetWorldCorners();
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    for (Vector3 corner : corners) {
        Vector3 p = camera->WorldToScreenPoint(corner);
        xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y), xMax = std::max(xMax, p.x),
        yMax = std::max(yMax, p.y);
    }
    Rect onScreen = Rect::MinMax(xMin, yMin, xMax, yMax);
    auto red = [](Color c) { return c.r > 0.5f && c.g < 0.4f && c.b < 0.4f; };

    fill->SetFillAmount(0.25f);
    int quarter = Count(Frame(), onScreen, red);
    fill->SetFillAmount(0.75f);
    int threeQuarters = Count(Frame(), onScreen, red);
    ASSERT_GT(quarter, 0) << "the bar is drawn";
    EXPECT_NEAR(static_cast<float>(threeQuarters) / static_cast<float>(quarter), 3.0f, 0.6f);
}

}  // namespace
}  // namespace qm
