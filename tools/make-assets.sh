#!/usr/bin/env bash
# Draws and synthesises the game's pictures and sound effects into content/:
# content/UI/GUI.{png,json}, content/UI/Icons.{png,json}, the desktop icon
# content/UI/Quillmarsh.png and content/Audio/*.wav but the music, which
# tools/make-music.sh renders from its scores; and the arena's pictures,
# content/Textures/*.png.
# The output is the same bytes on every run; run it again after adding items
# (their icons are named by the item definitions' "spriteItem").
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/assets
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target make_assets make_textures
"$build/tools/make_assets" content
"$build/tools/make_textures" content
