// The interface drawn by the real renderer: labels in Latin and Cyrillic,
// coloured runs, pictures, fills, masks, world text, and how few calls it takes.

#include "GlWorld.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiObjects.h"

namespace qm {
namespace {

using testing::ColorNear;

// Draws interface elements in a real frame and checks where pixels of a given colour fall, or how
// many draw calls the frame took. SetUp makes a camera with a black background and an overlay
// canvas whose reference size equals the picture's, so that canvas units match pixels. Tests add
// elements with Element, render with Frame, then pass the picture and an element's screenRect to
// Lit, which splits matching pixels into inside and outside. Pictures count rows from the top and
// screen rectangles count from the bottom, so Lit and ScreenPixel turn y over.
class UiDrawTest : public testing::GlWorld {
protected:
    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject* cam = Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::black());
        canvas = CreateOverlayCanvas(*scene, "Canvas",
                                     {static_cast<float>(kWidth), static_cast<float>(kHeight)}, 0.0f);
    }
    // Elements become children of the canvas in the order of the calls, and later ones draw over
    // earlier ones; the draw call test depends on that.
    RectTransform* Element(Vector2 position, Vector2 size) {
        RectTransform* rect = CreateUiObject(canvas->gameObject(), "Element", size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    // Pixels of the picture (rows from the top) counted by where they lie
    // relative to a screen rectangle (origin bottom-left).
    struct Count {
        int inside = 0;
        int outside = 0;
    };
    // Looks at the whole picture, so outside also catches stray pixels far from the rectangle.
    static Count Lit(const Bitmap& image, Rect screen, const std::function<bool(Color)>& test) {
        Count c;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (!test(image.GetPixel(x, y))) continue;
                // Tests the centre of the pixel, with y turned to count from the bottom: in a
                // picture 100 high, row 0 lies at 99.5 and row 99 at 0.5.
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(image.height - y) - 0.5f};
                (screen.Contains(p) ? c.inside : c.outside)++;
            }
        }
        return c;
    }
    // The channels sum to 3 for white, so this takes pixels brighter than mid grey and passes over
    // the faint edges of letters.
    static bool Bright(Color c) { return c.r + c.g + c.b > 1.5f; }
    // Takes a point with its origin at the bottom left and drops the fraction: in a picture 100
    // high, y = 0.5 reads row 99, the lowest.
    Color ScreenPixel(const Bitmap& image, float x, float y) const {
        return image.GetPixel(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

// Runs the label test once for each string in the suite below, on the same canvas setup.
class LabelScriptTest : public UiDrawTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LabelScriptTest, GlyphsFallInsideTheLabelsRectangle) {
    RectTransform* rect = Element({0, 0}, {220, 60});
    auto* label = rect->gameObject().AddComponent<Text>(GetParam());
    label->SetFontSize(36);
    label->SetAlignment(TextAnchor::MiddleCenter);
    const Bitmap image = Frame();
    const Count lit = Lit(image, rect->screenRect(), Bright);
    EXPECT_GT(lit.inside, 150) << "the text is drawn";
    EXPECT_EQ(lit.outside, 0) << "and only inside its rectangle";
    // A full glyph atlas could leave letters out while enough others still pass the pixel count,
    // so the log is checked as well.
    EXPECT_FALSE(Log::Contains("glyph atlas is full"));
}

// Test names may hold only ASCII letters, digits and underscores, so they are built from the index
// (script0, script1, ...) and not from the strings.
INSTANTIATE_TEST_SUITE_P(Scripts, LabelScriptTest, ::testing::Values("Quillmarsh", "Привет, мир", "Мимо!"),
                         [](const auto& param) { return "script" + std::to_string(param.index); });

TEST_F(UiDrawTest, ColourRunsOfRichTextKeepTheirColours) {
    RectTransform* rect = Element({0, 0}, {300, 60});
    // Both runs hold the same four letters, so they are equally wide and the centred text changes
    // colour at the middle of the rectangle.
    auto* label = rect->gameObject().AddComponent<Text>("<color=red>WWWW</color><color=#00FF00>WWWW</color>");
    label->SetFontSize(32);
    label->SetAlignment(TextAnchor::MiddleCenter);
    const Bitmap image = Frame();
    const Rect r = rect->screenRect();
    const Rect left = Rect::MinMax(r.xMin(), r.yMin(), r.center().x, r.yMax());
    // Both counts use the left half: red must lie wholly inside it and green wholly outside, which
    // also rules out colour anywhere else in the picture.
    const Count red = Lit(image, left, [](Color c) { return c.r > 0.7f && c.g < 0.3f; });
    const Count green = Lit(image, left, [](Color c) { return c.g > 0.7f && c.r < 0.3f; });
    EXPECT_GT(red.inside, 50);
    EXPECT_EQ(red.outside, 0) << "red stays in the first half";
    EXPECT_GT(green.outside, 50);
    EXPECT_EQ(green.inside, 0) << "green stays in the second half";
}

// White letters on a white ground are read by what lies beneath them: a rim
// all round them, or a copy moved down and to the right; the letters
// themselves stay on top, in their own colour.
TEST_F(UiDrawTest, AnOutlineOrAShadowLiesBeneathTheLetters) {
    // On white, the white letters cannot be seen, so each dark pixel comes from the effect and the
    // plain case should show next to none.
    camera->SetBackgroundColor(Color::white());
    struct Case {
        const char* what;
        TextEffect effect;
        bool dark;       // dark pixels appear
        bool onlyBelow;  // ... only below and right of the letters
    };
    const Case cases[] = {{"plain", {}, false, false},
                          {"outline", TextEffect::Outline(Color::black(), 2.0f), true, false},
                          {"shadow", TextEffect::Shadow(Color::black(), {3.0f, -3.0f}), true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rect = Element({0, 0}, {220, 60});
        auto* label = rect->gameObject().AddComponent<Text>("HHHH");
        label->SetFontSize(36);
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetEffect(c.effect);
        const Bitmap image = Frame();
        auto dark = [](Color p) { return p.r + p.g + p.b < 0.6f; };
        const Rect r = rect->screenRect();
        const Count all = Lit(image, r, dark);
        // Compares two truths, so the plain case also fails if more than 100 dark pixels appear.
        EXPECT_EQ(all.inside > 100, c.dark);
        EXPECT_EQ(all.outside, 0);
        if (c.onlyBelow) {
            // The shadow's first row lies 3 pixels under the letters' top: nothing dark above it.
            const Count top =
                Lit(image, Rect::MinMax(r.xMin(), r.center().y + 12.0f, r.xMax(), r.yMax()), dark);
            // The rectangle is 60 high, so each band is 30 - 12 = 18 tall and they mirror each
            // other about the centre. A copy moved down leaves more dark pixels in the lower one.
            const Count bottom =
                Lit(image, Rect::MinMax(r.xMin(), r.yMin(), r.xMax(), r.center().y - 12.0f), dark);
            EXPECT_GT(bottom.inside, top.inside);
        }
        // Removed at once, because the next case puts its label in the same place and the old one
        // would still be drawn under it.
        Object::DestroyImmediate(&rect->gameObject());
    }
}

TEST_F(UiDrawTest, PicturesPlainSpritesAndFills) {
    RectTransform* plain = Element({-100, 60}, {60, 40});
    plain->gameObject().AddComponent<Image>()->SetColor(Color::FromBytes(200, 40, 40));
    RectTransform* tinted = Element({0, 60}, {60, 40});
    // A white sprite multiplied by the image's colour gives that colour, so the result can be
    // compared just like the picture without a sprite.
    auto* sprite = tinted->gameObject().AddComponent<Image>(SpriteAtlas::FindSprite("GUI", "white"));
    ASSERT_TRUE(sprite->sprite()) << "content/UI/GUI.json (tools/make-assets.sh) must be in the content";
    sprite->SetColor(Color::FromBytes(40, 40, 200));
    RectTransform* bar = Element({0, -40}, {200, 30});
    auto* fill = bar->gameObject().AddComponent<Image>();
    fill->SetColor(Color::green());
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // A quarter of 200 fills the first 50 units. The samples below sit at 0.1 * 200 = 20, inside
    // the fill, and 0.4 * 200 = 80, where the black background must show.
    fill->SetFillAmount(0.25f);
    RectTransform* dial = Element({100, 60}, {60, 60});
    auto* radial = dial->gameObject().AddComponent<Image>();
    radial->SetColor(Color::white());
    radial->SetType(Image::Type::Filled);
    radial->SetFillMethod(Image::FillMethod::Radial360);
    radial->SetFillOrigin(2);  // from the top, clockwise: a quarter is the upper-right quadrant
    radial->SetFillAmount(0.25f);

    const Bitmap image = Frame();
    const Vector2 p = plain->screenRect().center(), t = tinted->screenRect().center();
    EXPECT_TRUE(ColorNear(ScreenPixel(image, p.x, p.y), Color::FromBytes(200, 40, 40)));
    EXPECT_TRUE(ColorNear(ScreenPixel(image, t.x, t.y), Color::FromBytes(40, 40, 200)));
    const Rect b = bar->screenRect();
    EXPECT_TRUE(ColorNear(ScreenPixel(image, b.xMin() + b.width * 0.1f, b.center().y), Color::green()));
    EXPECT_TRUE(ColorNear(ScreenPixel(image, b.xMin() + b.width * 0.4f, b.center().y), Color::black()));
    const Rect d = dial->screenRect();
    // An offset of 15 is the middle of a quadrant in the 60 x 60 dial, well away from the fill's
    // edges. Upper right is filled, while its two neighbours stay black, which fixes both the
    // starting point and the direction.
    EXPECT_TRUE(ColorNear(ScreenPixel(image, d.center().x + 15, d.center().y + 15), Color::white()));
    EXPECT_TRUE(ColorNear(ScreenPixel(image, d.center().x - 15, d.center().y + 15), Color::black()));
    EXPECT_TRUE(ColorNear(ScreenPixel(image, d.center().x + 15, d.center().y - 15), Color::black()));
}

TEST_F(UiDrawTest, AMaskClipsItsSubtree) {
    RectTransform* viewport = Element({0, 0}, {100, 100});
    viewport->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = CreateUiObject(viewport->gameObject(), "Content", {300, 50});
    content->gameObject().AddComponent<Image>()->SetColor(Color::white());
    const Bitmap image = Frame();
    const Count lit = Lit(image, viewport->screenRect(), Bright);
    // The content is 300 wide in a viewport of 100, so 100 * 50 = 5000 pixels should remain; 300
    // are allowed for the edges. The cut 200 units must leave nothing outside.
    EXPECT_GT(lit.inside, 100 * 50 - 300);
    EXPECT_EQ(lit.outside, 0);
}

TEST_F(UiDrawTest, AScreenOfOneAtlasWithTextIsOneDrawCall) {
    const auto panel = SpriteAtlas::FindSprite("GUI", "panel");
    const auto icon = SpriteAtlas::FindSprite("Icons", "stunShot");
    ASSERT_TRUE(panel && icon);
    // Lays out 5 columns and 4 rows, 50 and 40 apart, so the 40 x 30 tiles do not overlap; i = 7
    // lands at (0, -20). Panels and labels alternate, so a single call means that glyphs and
    // sprites share a batch.
    for (int i = 0; i < 20; ++i) {
        RectTransform* r =
            Element({static_cast<float>(i % 5) * 50 - 100, static_cast<float>(i / 5) * 40 - 60}, {40, 30});
        auto* image = r->gameObject().AddComponent<Image>(panel);
        image->SetType(Image::Type::Sliced);
        CreateUiObject(r->gameObject(), "Label", {40, 30})->gameObject().AddComponent<Text>("7");
    }
    Frame();
    EXPECT_EQ(renderer->lastFrameStats().interfaceDrawCalls, 1);
    // A picture from the other atlas between two of the first costs two calls more.
    Element({0, 0}, {30, 30})->gameObject().AddComponent<Image>(icon);
    // This lies over the icon and must be drawn after it, so it cannot join the first batch
    // although it uses the same atlas: panels, icon, panel make 3.
    Element({0, 0}, {30, 30})->gameObject().AddComponent<Image>(panel);
    Frame();
    EXPECT_EQ(renderer->lastFrameStats().interfaceDrawCalls, 3);
}

TEST_F(UiDrawTest, TextMeshStandsInTheWorld) {
    // With the canvas off, world text is the only thing that can add interface calls, so the count
    // must fall to 0 once the popup is hidden too.
    canvas->gameObject().SetActive(false);
    camera->transform().SetPosition({0, 0, -5});
    GameObject* popup = Create("Damage");
    popup->transform().SetPosition({1, 0, 0});
    auto* label = popup->AddComponent<TextMesh>("-25");
    label->SetFontSize(10);
    label->SetColor(Color::yellow());
    const Bitmap image = Frame();
    const Vector3 at = camera->WorldToScreenPoint({1, 0, 0});
    // The box is centred on the projection of the popup's own position, 120 x 60 pixels, so yellow
    // anywhere else means the text was misplaced or drawn too large.
    const Rect near = Rect::MinMax(at.x - 60, at.y - 30, at.x + 60, at.y + 30);
    const Count lit = Lit(image, near, [](Color c) { return c.r > 0.6f && c.g > 0.6f && c.b < 0.3f; });
    EXPECT_GT(lit.inside, 30);
    EXPECT_EQ(lit.outside, 0);
    popup->SetActive(false);
    Frame();
    EXPECT_EQ(renderer->lastFrameStats().interfaceDrawCalls, 0);
}

}  // namespace
}  // namespace qm
