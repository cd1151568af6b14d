#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qm {

/// Fills the numbered placeholders of a localized format text: "{0}" takes
/// the first argument, "{1}" the second and so on, each as many times as it
/// appears. A placeholder without an argument, and every other brace, stays
/// as written, so a translator's slip shows on screen instead of vanishing.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments);

/// A float as the player reads it: the shortest form that reads back as the
/// same float ("1.5", "0.1", "12"), in the C locale's notation.
std::string FloatText(float value);

}  // namespace qm
