#!/usr/bin/env bash
# Soak: runs the sanitizer build of the game headless over every scene for
# HOURS in all (shared out evenly), samples each run's memory, and fails when
# memory grows past a bound after the warm-up or a sanitizer reports anything.
# Not part of CI: a run takes as long as it is asked to.
#
# Usage: scripts/soak.sh HOURS [SCENE...]     e.g. scripts/soak.sh 1
#                                                  scripts/soak.sh 0.25 duel spells
# Environment:
#   SOAK_WARMUP_PERCENT  share of each run before memory is judged (default 25)
#   SOAK_BOUND_MB        growth allowed after the warm-up, at least (default 24);
#                        the bound is this or 10 % of the memory at the warm-up's
#                        end, whichever is larger
#   SOAK_SAMPLES         memory samples per scene (default 60)
#   BUILD_JOBS           build jobs (default: every processor)
# Each scene's samples go to build/soak/SCENE.csv (seconds, resident MB) and its
# output to build/soak/SCENE.log.
set -euo pipefail
cd "$(dirname "$0")/.."

hours=${1:-}
if ! [[ "$hours" =~ ^[0-9]*\.?[0-9]+$ ]] || awk -v h="$hours" 'BEGIN { exit !(h <= 0) }'; then
  echo "usage: scripts/soak.sh HOURS [SCENE...]   (HOURS > 0, e.g. 1 or 0.25)" >&2
  exit 2
fi
shift
scenes=("$@")
[[ ${#scenes[@]} -gt 0 ]] || scenes=(boot battle_scene duel spells effects arena_preview arena_preview_crowd render_preview)
warmup_percent=${SOAK_WARMUP_PERCENT:-25}
bound_mb=${SOAK_BOUND_MB:-24}
samples=${SOAK_SAMPLES:-60}

bash scripts/install-deps.sh >/dev/null
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "${BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target quillmarsh >/dev/null
game=build/sanitize/src/app/quillmarsh
out=build/soak
mkdir -p "$out"
data=$(mktemp -d "${TMPDIR:-/tmp}/qm-soak-XXXXXX")
trap 'rm -rf "$data"' EXIT

# Any finding ends the run with an error. ASan holds freed memory back in a
# quarantine (256 MB by default) that fills for a minute or more of frames and
# would look like growth; at 4 MB it is full within the first seconds.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:quarantine_size_mb=4${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
findings='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer'

now() { date +%s.%N; }
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }

per_scene=$(awk -v h="$hours" -v n="${#scenes[@]}" 'BEGIN { printf "%.1f", h * 3600 / n }')
echo "soak: ${#scenes[@]} scene(s), ${per_scene} s each, ${samples} samples, warm-up ${warmup_percent} %, bound ${bound_mb} MB or 10 %"
failed=()
total=0
for scene in "${scenes[@]}"; do
  log="$out/$scene.log"
  csv="$out/$scene.csv"
  # Headless frames run as fast as the machine goes: each trial asks for eight
  # times the frames of the last until one takes 1.5 s, and the frame rate is
  # taken between the last two, so the scene's start (most of a second in this
  # build) is not counted as frames; then ask for as many frames as fill this
  # scene's share of the time.
  trial=2000 before=0 before_took=0
  while :; do
    start=$(now)
    if ! "$game" --scene "$scene" --headless --frames "$trial" --seed 1 --data-dir "$data" >"$log" 2>&1; then
      trial=0
      break
    fi
    took=$(awk -v s="$start" -v e="$(now)" 'BEGIN { printf "%.3f", e - s }')
    awk -v t="$took" 'BEGIN { exit !(t < 1.5) }' && [[ $trial -lt 100000000 ]] || break
    before=$trial before_took=$took
    trial=$((trial * 8))
  done
  if [[ $trial -eq 0 ]]; then
    echo "soak: $scene: the measuring run failed (see $log)" >&2
    failed+=("$scene")
    continue
  fi
  frames=$(awk -v n="$trial" -v s="$took" -v n0="$before" -v s0="$before_took" -v t="$per_scene" \
    'BEGIN { rate = s > s0 && n0 > 0 ? (n - n0) / (s - s0) : n / s; printf "%d", rate * t + 1 }')

  "$game" --scene "$scene" --headless --frames "$frames" --seed 1 --data-dir "$data" >"$log" 2>&1 &
  pid=$!
  start=$(now)
  interval=$(awk -v t="$per_scene" -v n="$samples" 'BEGIN { i = t / n; printf "%.2f", i < 0.2 ? 0.2 : i }')
  echo "seconds,rss_mb" >"$csv"
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(rss_mb "$pid")
    [[ -n "$rss" ]] && awk -v s="$start" -v e="$(now)" -v r="$rss" 'BEGIN { printf "%.1f,%s\n", e - s, r }' >>"$csv"
    sleep "$interval"
  done
  status=0
  wait "$pid" || status=$?
  elapsed=$(awk -v s="$start" -v e="$(now)" 'BEGIN { printf "%.0f", e - s }')
  total=$((total + elapsed))

  # Memory at the warm-up's end against the highest after it.
  verdict=$(awk -F, -v w="$warmup_percent" -v b="$bound_mb" '
    NR > 1 { t[++n] = $1; r[n] = $2 }
    END {
      if (n < 4) { print "few", 0, 0, 0; exit }
      k = int(n * w / 100); if (k < 1) k = 1
      base = r[k]; peak = base
      for (i = k; i <= n; ++i) if (r[i] > peak) peak = r[i]
      allowed = b > base * 0.1 ? b : base * 0.1
      printf "%s %.1f %.1f %.1f\n", (peak - base > allowed ? "grew" : "flat"), base, peak, allowed
    }' "$csv")
  read -r shape base peak allowed <<<"$verdict"
  curve=$(awk -F, 'NR > 1 { t[++n] = $1; r[n] = $2 }
    END { if (n == 0) exit; for (q = 0; q <= 4; ++q) { i = int(1 + (n - 1) * q / 4); printf "%s%.0fs:%.0fMB", q ? " " : "", t[i], r[i] } }' "$csv")

  problem=""
  if grep -qE "$findings" "$log"; then
    problem="a sanitizer reported (see $log)"
  elif [[ $status -ne 0 ]]; then
    problem="exit status $status (see $log)"
  elif [[ "$shape" == "grew" ]]; then
    problem="memory grew from ${base} MB to ${peak} MB after the warm-up (allowed ${allowed} MB)"
  fi
  printf '%-20s %9s frames %5ss  %s  warm %s MB, peak after %s MB  %s\n' "$scene" "$frames" "$elapsed" "$curve" \
    "$base" "$peak" "${problem:-ok}"
  [[ -z "$problem" ]] || failed+=("$scene")
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "soak: failed: ${failed[*]}" >&2
  exit 1
fi
echo "soak: every scene ran clean with flat memory (${total} s of runs)"
