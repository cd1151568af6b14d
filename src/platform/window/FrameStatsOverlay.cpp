/*
 * Measures the time between its own updates, keeps the latest readings in a ring buffer and draws
 * them as coloured bars with a text label. The component sits on a root object that stays active,
 * while the canvas is a child that F3 switches on and off. Install builds the object tree and
 * fills the references that the other methods rely on. While shown, an update records one time,
 * and Redraw unrolls the ring into oldest-first order before setting the bars and the label.
 */
#include "platform/window/FrameStatsOverlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"

namespace qm {
namespace {

// Laid out for a 1280 × 720 screen and scaled with it, like the game's own canvases.
constexpr Vector2 kReference{1280.0f, 720.0f};
constexpr Vector2 kPanelSize{268.0f, 150.0f};
// Two units a bar: 120 bars make the graph 240 wide, which leaves 14 units on either side of it in
// the panel.
constexpr Vector2 kGraphSize{static_cast<float>(FrameStatsOverlay::kHistory) * 2.0f, 52.0f};

const Color kBack{0.02f, 0.03f, 0.03f, 0.78f};
const Color kFast{0.45f, 0.9f, 0.4f, 1.0f};   // within the frame of a 60 Hz screen
const Color kSlow{1.0f, 0.78f, 0.25f, 1.0f};  // within two
const Color kStall{1.0f, 0.35f, 0.3f, 1.0f};  // longer
const Color kTargetLine{1.0f, 1.0f, 1.0f, 0.35f};

Image* Plain(RectTransform& rect, Color color) {
    auto* image = rect.gameObject().AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);  // the overlay never takes a press
    return image;
}

// Shortens large counts so the label keeps its width: 9999 stays "9999", 12345 becomes "12.3k" and
// 2500000 becomes "2.5M".
std::string Count(double value) {
    char text[32];
    if (value >= 1e6) {
        std::snprintf(text, sizeof text, "%.1fM", value / 1e6);
    } else if (value >= 1e4) {
        std::snprintf(text, sizeof text, "%.1fk", value / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.0f", value);
    }
    return text;
}

}  // namespace

// Returns null when no scene is active. A further call builds another overlay, which answers F3 as
// well.
FrameStatsOverlay* FrameStatsOverlay::Install() {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    GameObject* root = scene->CreateGameObject("FrameStats");
    auto* overlay = root->AddComponent<FrameStatsOverlay>();

    // The canvas is a child, so hiding it leaves the F3 check running.
    GameObject* panel = root->CreateChild("FrameStatsPanel");
    panel->AddComponent<RectTransform>();
    panel->AddComponent<CanvasScaler>(kReference, 0.5f);
    panel->AddComponent<Canvas>(Canvas::RenderMode::ScreenSpaceOverlay)->SetSortingOrder(kSortingOrder);
    overlay->panel_ = panel;

    RectTransform* box = CreateUiObject(*panel, "Box", kPanelSize);
    box->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    box->SetPivot({1.0f, 1.0f});
    box->SetAnchoredPosition({-12.0f, -96.0f});
    Plain(*box, kBack);

    // The label takes the top 6 + 80 units and the graph the bottom 8 + 52, together 146 of the
    // panel's 150; enlarging one means enlarging the panel.
    RectTransform* text = CreateUiObject(box->gameObject(), "Counters", {kPanelSize.x - 16.0f, 80.0f});
    text->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    text->SetPivot({0.5f, 1.0f});
    text->SetAnchoredPosition({0.0f, -6.0f});
    auto* label = text->gameObject().AddComponent<Text>();
    label->SetFontSize(14);
    label->SetColor(Color::white());
    label->SetSupportRichText(false);
    label->SetRaycastTarget(false);
    overlay->label_ = label;

    RectTransform* graph = CreateUiObject(box->gameObject(), "Graph", kGraphSize);
    graph->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    graph->SetPivot({0.5f, 0.0f});
    graph->SetAnchoredPosition({0.0f, 8.0f});
    Plain(*graph, {1.0f, 1.0f, 1.0f, 0.06f});
    // Redraw indexes bars_ from 0 to kHistory - 1, so exactly that many are added here, left to
    // right. They start with a fill of 0, which shows an empty graph.
    for (int i = 0; i < kHistory; ++i) {
        RectTransform* bar = CreateUiObject(graph->gameObject(), "Bar", {2.0f, kGraphSize.y});
        bar->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        bar->SetPivot({0.0f, 0.0f});
        bar->SetSizeDelta({2.0f, 0.0f});
        bar->SetAnchoredPosition({2.0f * static_cast<float>(i), 0.0f});
        Image* image = Plain(*bar, kFast);
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(Image::FillMethod::Vertical);
        image->SetFillOrigin(0);
        image->SetFillAmount(0.0f);
        overlay->bars_.emplace_back(image);
    }
    RectTransform* line = CreateUiObject(graph->gameObject(), "Target", {kGraphSize.x, 1.0f});
    line->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    line->SetSizeDelta({0.0f, 1.0f});
    // Uses the same scale as the bars: 52 * 16.67 / 50 puts the line about 17.3 units up, level
    // with the top of a 16.67 ms bar.
    line->SetAnchoredPosition({0.0f, kGraphSize.y * kTargetMs / kGraphTopMs});
    Plain(*line, kTargetLine);

    panel->SetActive(false);
    DontDestroyOnLoad(root);
    return overlay;
}

bool FrameStatsOverlay::shown() const {
    const GameObject* panel = panel_.Get();
    return panel && panel->activeSelf();
}

// Clears the ring and the last timestamp on either change, so the time spent hidden is not
// recorded as one huge frame. The redraw on showing replaces whatever the bars and label held
// before.
void FrameStatsOverlay::SetShown(bool shown) {
    GameObject* panel = panel_.Get();
    if (!panel || panel->activeSelf() == shown) return;
    count_ = 0;
    next_ = 0;
    last_ = {};
    panel->SetActive(shown);
    if (shown) Redraw();
}

// Adding kHistory keeps the dividend from going negative. With 3 readings and next_ at 3 the slots
// are 0, 1, 2; with a full ring and next_ at 5 they run from 5 round to 4.
std::vector<float> FrameStatsOverlay::history() const {
    std::vector<float> times;
    for (int i = 0; i < count_; ++i)
        times.push_back(times_[static_cast<std::size_t>((next_ - count_ + i + kHistory) % kHistory)]);
    return times;
}

void FrameStatsOverlay::Update() {
    if (Input::GetKeyDown(KeyCode::F3)) SetShown(!shown());
    if (!shown()) return;
    const auto now = std::chrono::steady_clock::now();
    // A default timestamp means the overlay has just been shown: this update sets the starting
    // point and the next one records the first time.
    if (last_ != std::chrono::steady_clock::time_point{})
        Record(std::chrono::duration<float, std::milli>(now - last_).count());
    last_ = now;
    Redraw();
}

// Once the ring is full, next_ points at the oldest reading, so writing there drops it.
void FrameStatsOverlay::Record(float milliseconds) {
    times_[static_cast<std::size_t>(next_)] = milliseconds;
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
}

void FrameStatsOverlay::Redraw() {
    const std::vector<float> times = history();
    // The newest frame on the right; the bars before the first recorded one stay empty.
    for (int b = 0; b < kHistory; ++b) {
        Image* bar = bars_[static_cast<std::size_t>(b)].Get();
        if (!bar) continue;
        // Aligns the readings to the right: with 3 of them, bar 117 takes sample 0 and bar 119
        // sample 2, while lower bars get a negative index and a height of 0.
        const int sample = b - (kHistory - static_cast<int>(times.size()));
        const float ms = sample >= 0 ? times[static_cast<std::size_t>(sample)] : 0.0f;
        bar->SetFillAmount(ms / kGraphTopMs);
        // The margins allow for timer jitter: green up to 17.5 ms, amber up to 35 ms, red beyond.
        bar->SetColor(ms <= kTargetMs * 1.05f ? kFast : ms <= kTargetMs * 2.1f ? kSlow : kStall);
    }
    Text* label = label_.Get();
    if (!label) return;
    char line[160];
    std::string text;
    if (times.empty()) {
        text = "measuring...\n";
    } else {
        float sum = 0.0f, worst = 0.0f;
        for (float t : times) {
            sum += t;
            worst = std::max(worst, t);
        }
        const float latest = times.back(), mean = sum / static_cast<float>(times.size());
        // The floor of 0.01 ms keeps the rate finite when two updates fall on the same clock
        // reading.
        std::snprintf(line, sizeof line, "%.1f ms  %.0f fps\nmean %.1f ms  worst %.1f ms\n",
                      static_cast<double>(latest), static_cast<double>(1000.0f / std::max(latest, 0.01f)),
                      static_cast<double>(mean), static_cast<double>(worst));
        text = line;
    }
    const Engine* engine = Engine::Current();
    // Without a running engine or a render system the draw-call line is left out and the rest
    // still shows.
    if (const RenderSystem* renderer = engine ? engine->GetSystem<RenderSystem>() : nullptr) {
        const RenderStats& stats = renderer->lastFrameStats();
        text += Count(stats.drawCalls) + " draw calls  " + Count(static_cast<double>(stats.triangles)) +
                " triangles\n";
    }
    text += Count(static_cast<double>(Object::LiveCount())) + " objects";
    if (extraLine) {
        const std::string extra = extraLine();
        if (!extra.empty()) text += "  " + extra;
    }
    label->SetText(std::move(text));
}

}  // namespace qm
