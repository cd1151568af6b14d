// The house ad as the renderer draws it over a scene: the screen dimmed, the
// card in the middle, the close control, the bar filling, and the scene back
// once it closes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ads/HouseAdCard.h"
#include "ads/HouseAdService.h"
#include "localization/Localization.h"
#include "localization/LocalizationDocument.h"
#include "platform/render/Camera.h"
#include "platform/render/GlWorld.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qm {
namespace {

using testing::ColorNear;

const Color kSky = Color::FromBytes(230, 200, 90);

class HouseAdPixelTest : public testing::GlWorld {
protected:
    HouseAdPixelTest() : GlWorld(640, 360) {}

    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Create("Camera")->AddComponent<Camera>()->SetBackgroundColor(kSky);
        auto* words = Create("Localization")->AddComponent<Localization>();
        const std::optional<std::string> english = Resources::LoadText("XML/Localization_EN");
        ASSERT_TRUE(english);
        ASSERT_TRUE(LocalizationDocument::Parse(*english, "XML/Localization_EN", words->LocalizationXML));
        service = Create("ADS")->AddComponent<HouseAdService>();
        service->readyAfterSeconds = 0.0f;
        service->Initialize("5418203", false);
        engine->Step(1.0f / 60.0f);
    }

    /// Pixel at a screen point with the origin at the lower left.
    static Color At(const Bitmap& image, float x, float y) {
        return image.GetPixel(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
    }
    /// Pixels of an element's screen rectangle that pass `test`.
    int Count(const Bitmap& image, const char* path, bool (*test)(Color)) const {
        const Rect area =
            service->card()->transform().Find(path)->gameObject().GetComponent<RectTransform>()->screenRect();
        int lit = 0;
        for (float y = area.yMin(); y < area.yMax(); y += 1.0f) {
            for (float x = area.xMin(); x < area.xMax(); x += 1.0f) lit += test(At(image, x, y)) ? 1 : 0;
        }
        return lit;
    }
    static bool Gold(Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.5f; }
    static bool Light(Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; }

    /// Pixels along the bar's middle row that are its blue.
    int BarPixels(const Bitmap& image) const {
        const Rect bar = service->card()
                             ->transform()
                             .Find("Card/Progress")
                             ->gameObject()
                             .GetComponent<RectTransform>()
                             ->screenRect();
        int lit = 0;
        for (int x = static_cast<int>(bar.xMin()); x < static_cast<int>(bar.xMax()); ++x) {
            const Color c = At(image, static_cast<float>(x), bar.center().y);
            if (c.b > 0.7f && c.r < 0.55f) ++lit;
        }
        return lit;
    }

    HouseAdService* service = nullptr;
};

TEST_F(HouseAdPixelTest, TheCardIsDrawnOverTheDimmedSceneAndGoesWhenClosed) {
    EXPECT_TRUE(ColorNear(At(Frame(), 10, 10), kSky)) << "the scene before the ad";
    bool ended = false;
    service->Show(HouseAdService::kRewardedPlacement, [&ended](ShowResult) { ended = true; });
    for (int i = 0; i < 40; ++i) engine->Step(1.0f / 60.0f);  // past the slide-in
    const Bitmap shown = Frame();

    // The corners: the sky under the dimming, dark but not black.
    const Color corner = At(shown, 10, 10);
    EXPECT_LT(corner.r, 0.25f);
    EXPECT_GT(corner.r, corner.b) << "the sky still shows through";
    // The card's face in the middle: the panel's marsh green, not the dimmed sky.
    const Color face = At(shown, 320, 120);
    EXPECT_GT(face.g, face.r + 0.05f);
    EXPECT_GT(std::abs(face.r - corner.r) + std::abs(face.g - corner.g) + std::abs(face.b - corner.b), 0.1f)
        << "face (" << face.r << ", " << face.g << ", " << face.b << ")";
    // The close control at the upper right: red.
    const Rect close =
        service->card()->transform().Find("Close")->gameObject().GetComponent<RectTransform>()->screenRect();
    const Color cross = At(shown, close.xMin() + 3.0f, close.center().y);
    EXPECT_GT(cross.r, 0.6f);
    EXPECT_LT(cross.g, 0.4f);

    // The title in gold and a tagline in light ink.
    EXPECT_GT(Count(shown, "Card/Title", Gold), 200);
    EXPECT_GT(Count(shown, "Card/RewardHint", Light) + Count(shown, "Card/Tagline", Light), 50);

    // The bar fills as the countdown runs.
    const int early = BarPixels(shown);
    for (int i = 0; i < 90; ++i) engine->Step(1.0f / 60.0f);
    const int later = BarPixels(Frame());
    EXPECT_GT(early, 0);
    EXPECT_GT(later, early + 20);

    service->card()->Close();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(ColorNear(At(Frame(), 10, 10), kSky)) << "the scene is back";
}

}  // namespace
}  // namespace qm
