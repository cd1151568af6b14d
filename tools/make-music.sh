#!/usr/bin/env bash
# Writes the game's music: the themes' scores into tools/music/scores/*.mid,
# then each score rendered with FluidSynth and Debian's General MIDI bank
# (fluid-soundfont-gm) into a looping clip, content/Audio/music_<theme>.wav.
# The same bytes on every run. The clips are kept in the tree, so a build
# never renders; run this after changing a theme (tools/music/Themes.cpp) or
# after replacing a .mid score by hand (then pass --render-only).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/assets
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target make_music
scores=tools/music/scores
if [[ "${1:-}" != "--render-only" ]]; then
  "$build/tools/make_music" compose "$scores"
fi
for score in "$scores"/*.mid; do
  theme=$(basename "$score" .mid)
  "$build/tools/make_music" render "$score" "content/Audio/music_${theme}.wav"
done
