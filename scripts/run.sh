#!/usr/bin/env bash
# Builds the game in release and starts it. Arguments go to the game,
# e.g. scripts/run.sh --scene arena_preview   or   scripts/run.sh --help
# Without arguments it opens the duel: the menu and the battle are not built
# yet, and the duel is the part of the game that can be played today.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target quillmarsh >&2
if [[ $# -eq 0 ]]; then
  set -- --scene duel
fi
exec ./build/release/src/app/quillmarsh "$@"
