#!/usr/bin/env bash
# Builds and runs the whole test suite twice: in the release build, then in
# the build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: scripts/test.sh [ctest arguments...]   e.g. scripts/test.sh -R Profile
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

# One format for the whole tree: a file clang-format would change fails the run
# before anything is built (fix with: clang-format -i FILE).
bash scripts/check-format.sh

# Rendering tests need an X display; without one they run under Xvfb.
run_ctest() {
  if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest "$@"
  else
    ctest "$@"
  fi
}

for preset in release sanitize; do
  echo "=== ${preset}: configure and build"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  echo "=== ${preset}: test"
  (
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    run_ctest --preset "${preset}" -j "${jobs}" "$@"
  )
done
# A few seconds of every fuzz target, so a reader that starts to crash or to
# break its property fails here too (long runs: scripts/fuzz.sh 600).
# Skipped when ctest arguments narrow the run to some tests.
if [[ $# -eq 0 ]]; then
  echo "=== fuzz: every target for a few seconds"
  bash scripts/fuzz.sh "${QM_FUZZ_SECONDS:-5}"
fi
echo "=== all tests passed"
