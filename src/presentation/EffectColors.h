#pragma once

#include "platform/math/Color.h"

namespace qm::fx {

constexpr Color Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
/// `color` with another opacity.
constexpr Color WithAlpha(Color color, float a) { return {color.r, color.g, color.b, a}; }

// The colour families keep effects apart at a glance: gold for levels and
// untouchability, yellow stars for a stun, green for life and poison, ice
// blues, reds for rage and blood, orange for fire, violet for force and
// sound, white for speed.
constexpr Color kGold = Rgb(1.0f, 0.7f, 0.12f);
constexpr Color kHealGreen = Rgb(0.35f, 1.0f, 0.4f);
constexpr Color kPoison = Rgb(0.45f, 0.95f, 0.12f);
constexpr Color kIce = Rgb(0.72f, 0.9f, 1.0f);
constexpr Color kShieldBlue = Rgb(0.35f, 0.65f, 1.0f);
constexpr Color kRage = Rgb(1.0f, 0.12f, 0.05f);
constexpr Color kBlood = Rgb(0.5f, 0.02f, 0.04f);
constexpr Color kCrimson = Rgb(0.72f, 0.03f, 0.22f);
constexpr Color kStarYellow = Rgb(1.0f, 0.88f, 0.15f);
constexpr Color kWind = Rgb(0.8f, 0.95f, 1.0f);
constexpr Color kViolet = Rgb(0.6f, 0.28f, 1.0f);
constexpr Color kLavender = Rgb(0.62f, 0.45f, 1.0f);

}  // namespace qm::fx
