#!/usr/bin/env bash
# Builds the fighters' models into content/Models/: Fighter.glb (the rigged
# body with its animation clips) and one .glb per equipment model that an
# item definition names. The output is the same bytes on every run; run it
# again after adding or changing items (a new equipmentModel needs a design
# in tools/models first) and check the files in.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/assets
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target make_models
"$build/tools/make_models" content
