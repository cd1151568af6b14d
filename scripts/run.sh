#!/usr/bin/env bash
# Builds the game in release and starts it on its main menu. Arguments go to
# the game, e.g. scripts/run.sh --scene arena_preview   or   scripts/run.sh --help
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target quillmarsh >&2
exec ./build/release/src/app/quillmarsh "$@"
