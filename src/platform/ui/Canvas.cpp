/*
 * Keeps the list of enabled canvases and answers what drawing and hit tests ask of it: which roots
 * exist and in what order, which graphics a tree shows, and how canvas points map to the screen or
 * the world. OnEnable and OnDisable maintain the list. Parents are looked up afresh on each call,
 * so moving a canvas in the hierarchy needs no notification.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace qm {
namespace {

// Enabled canvases in enable order. Each keeps its place, so joining and
// leaving cost the same with a thousand fighters' panels in the scene; the
// destructor takes out one that dies without passing through OnDisable.
EnabledList<Canvas>& Enabled() {
    static EnabledList<Canvas> canvases;
    return canvases;
}

// The search starts at the parent object, so a canvas does not find itself.
const Canvas* ParentCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

// An inactive object hides its whole subtree, while a disabled graphic hides only itself. An
// object's own graphics come before its children's, so children are drawn over them.
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeSelf()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->enabled()) out.push_back(graphic);
    }
    for (const Transform* child : object.transform().children()) CollectGraphics(child->gameObject(), out);
}

}  // namespace

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* above = ParentCanvas(*root)) root = above;
    return root;
}

// Climbs to the nearest overriding canvas, or the root. Under a root of order 1, a nested canvas
// of order 9 gives 1 without overrideSorting and 9 with it.
int Canvas::effectiveSortingOrder() const {
    const Canvas* at = this;
    while (!at->overrideSorting_) {
        const Canvas* above = ParentCanvas(*at);
        if (!above) break;
        at = above;
    }
    return at->sortingOrder_;
}

float Canvas::scaleFactor() const {
    if (mode_ != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return 1.0f;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFactorFor(Screen::size());
}

Vector2 Canvas::overlaySize() const { return Screen::size() / scaleFactor(); }

const EventCamera* Canvas::eventCamera() const {
    return dynamic_cast<const EventCamera*>(worldCamera_.Get());
}

// With a 1920x1080 screen, a centred pivot and scale 2, the canvas point (100, -50) becomes (960 +
// 200, 540 - 100) = (1160, 440). ScreenToCanvas is the exact inverse, so the two must change
// together.
Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    const RectTransform* own = GetComponent<RectTransform>();
    Vector2 pivot = own ? own->pivot() : Vector2{0.5f, 0.5f};
    float scale = scaleFactor();
    return Vector2::Scale(pivot, Screen::size()) + canvasPoint * scale;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    const RectTransform* own = GetComponent<RectTransform>();
    Vector2 pivot = own ? own->pivot() : Vector2{0.5f, 0.5f};
    return (screenPoint - Vector2::Scale(pivot, Screen::size())) / scaleFactor();
}

Vector3 Canvas::CanvasToWorld(Vector2 canvasPoint) const {
    return transform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    if (isActiveAndEnabled()) CollectGraphics(gameObject(), graphics);
    return graphics;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    Enabled().ForEach([&roots](Canvas& canvas) {
        if (canvas.isActiveAndEnabled() && canvas.isRootCanvas()) roots.push_back(&canvas);
    });
    // Stable: equal sorting orders keep their enable order, the later on top.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->renderMode() == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->renderMode() == RenderMode::ScreenSpaceOverlay;
        // World-space canvases sort first whatever their order: a world canvas of order 5 is still
        // drawn under an overlay of order 0.
        if (aOverlay != bOverlay) return !aOverlay;
        return a->sortingOrder() < b->sortingOrder();
    });
    return roots;
}

Canvas::~Canvas() { Enabled().Remove(enabledSlot_); }

void Canvas::OnEnable() { Enabled().Add(*this, enabledSlot_); }

void Canvas::OnDisable() { Enabled().Remove(enabledSlot_); }

void Canvas::OnClone(const CloneMap& map) { map.Remap(worldCamera_); }

}  // namespace qm
