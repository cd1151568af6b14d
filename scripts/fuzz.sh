#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (preset `fuzz`: clang, libFuzzer,
# AddressSanitizer and UBSan) and runs each for SECONDS (default 60).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 save prefs
#
# Targets run side by side, FUZZ_JOBS at a time (default: every processor);
# the build uses BUILD_JOBS (default: every processor).
# Each keeps what it learns in build/fuzz/corpus/TARGET, so later runs go on
# from there; the checked-in seeds in tests/fuzz/corpus/TARGET are read, never
# written. An input that crashes a target or breaks its property is kept as
# build/fuzz/artifacts/TARGET-crash-* (replay it with the target and the file
# as its one argument) and the script fails, naming it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ $# -gt 0 ]] && shift
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -lt 1 ]]; then
  echo "fuzz: SECONDS must be a whole number of seconds, got '$seconds'" >&2
  exit 2
fi
all=(save prefs xml_configs spell_configs ads_settings localization items level animation atlas wav midi model replay)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "fuzz: no target '$t' (targets: ${all[*]})" >&2; exit 2; }
done

bash scripts/install-deps.sh >/dev/null
cpus=$(nproc 2>/dev/null || echo 2)
jobs=${FUZZ_JOBS:-$cpus}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${BUILD_JOBS:-$cpus}" >/dev/null

out=build/fuzz
mkdir -p "$out/corpus" "$out/artifacts" "$out/logs"
# The save and preferences targets write real files; they go to memory when
# the machine has it, in a folder of this run that is removed at the end.
scratch_base=/dev/shm
[[ -d "$scratch_base" && -w "$scratch_base" ]] || scratch_base=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_base/qm-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

run_one() {
  local t=$1
  mkdir -p "$out/corpus/$t" "$scratch/$t"
  local status=0
  QM_FUZZ_SCRATCH="$scratch/$t" "$out/tests/fuzz/fuzz_$t" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t-" "$out/corpus/$t" "tests/fuzz/corpus/$t" \
    >"$out/logs/$t.log" 2>&1 || status=$?
  echo "$status" >"$out/logs/$t.status"
}

echo "fuzz: ${#targets[@]} target(s), ${seconds} s each, ${jobs} at a time; logs in $out/logs"
for t in "${targets[@]}"; do
  rm -f "$out/logs/$t.status"
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run_one "$t" &
done
wait

failed=()
printf '%-14s %14s %10s %8s  %s\n' target executions exec/s corpus result
for t in "${targets[@]}"; do
  status=$(cat "$out/logs/$t.status" 2>/dev/null || echo "no status")
  log="$out/logs/$t.log"
  runs=$(grep -aoE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1 || true)
  [[ -n "$runs" ]] || runs=$(grep -aoE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  rate=$(grep -aoE 'exec/s: *[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
  files=$(find "$out/corpus/$t" -type f | wc -l)
  if [[ "$status" == 0 ]]; then
    result=ok
  else
    artifact=$(grep -aoE "Test unit written to [^ ]+" "$log" | tail -1 | sed 's/Test unit written to //' || true)
    result="FAILED (exit $status${artifact:+, input kept as $artifact}; see $log)"
    failed+=("$t")
  fi
  printf '%-14s %14s %10s %8s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$files" "$result"
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds} s without a crash or a broken property"
