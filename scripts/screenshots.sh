#!/usr/bin/env bash
# Pictures the README shows, made from the game itself: the menu, the
# equipment window, a battle with its effects, the level-up choice and the
# end window, at 1280x720 under a virtual screen (xvfb-run) unless a display
# is there. Usage: scripts/screenshots.sh [OUT_DIR]   (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
game=build/release/src/app/quillmarsh
if [[ ! -x "$game" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target quillmarsh >&2
fi
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # run NAME ARGS...: a fresh save each time, so every picture starts from a new account
  local name="$1"
  shift
  local data="$work/data-$name"
  mkdir -p "$data"
  local screen=()
  [[ -z "${DISPLAY:-}" ]] && screen=(xvfb-run -a -s "-screen 0 1280x720x24")
  "${screen[@]}" "$game" --data-dir "$data" --width 1280 --height 720 --seed 7 --ads off \
    --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1 || {
    echo "screenshots: $name failed; its log:" >&2
    cat "$work/$name.log" >&2
    exit 1
  }
  echo "$out/$name.png"
}

# The game as it starts: the boot scene makes the save, the loader opens the menu.
printf 'until-scene starting_scene\nwait 60\n' >"$work/menu.txt"
run menu --input-script "$work/menu.txt" --frames 2000

printf 'until-scene starting_scene\nwait 10\nclick EquipmentButton\nwait 70\n' >"$work/equipment.txt"
run equipment --input-script "$work/equipment.txt" --frames 2000

# The spells sandbox: the choice panel is open on the first level-up, then
# three spells are learned and cast on the training opponents.
run choice --scene spells --frames 150
QM_SPELLS_PLAY="frostExplosion@200 iceStorm@185 poisonAura@170" \
  run battle --scene spells --frames 212

# A battle played to its end by the autopilot, pictured as the end window opens.
printf 'until-shown WinWindow\nwait 2\n' >"$work/end.txt"
run end --scene battle_scene --autopilot --input-script "$work/end.txt" --frames 40000
