/*
 * Reads the frame times from the current engine's TimeState and stores nothing itself. Without an
 * engine the getters return neutral values: 0 for times and the frame count, 0.02 for the physics
 * step and 1 for the time scale.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace qm {
namespace {
Engine::TimeState* State() {
    Engine* engine = Engine::Current();
    return engine ? &engine->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    auto* s = State();
    return s ? s->deltaTime : 0.0f;
}
float Time::unscaledDeltaTime() {
    auto* s = State();
    return s ? s->unscaledDeltaTime : 0.0f;
}
float Time::time() {
    auto* s = State();
    return s ? static_cast<float>(s->time) : 0.0f;
}
double Time::timeAsDouble() {
    auto* s = State();
    return s ? s->time : 0.0;
}
std::int64_t Time::frameCount() {
    auto* s = State();
    return s ? s->frameCount : 0;
}
float Time::fixedDeltaTime() {
    auto* s = State();
    return s ? s->fixedDeltaTime : 0.02f;
}
float Time::timeScale() {
    auto* s = State();
    return s ? s->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so -0.5 stops time instead of reversing it. Without an engine
    // the call does nothing.
    if (auto* s = State()) s->timeScale = scale < 0.0f ? 0.0f : scale;
}

}  // namespace qm
