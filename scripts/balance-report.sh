#!/usr/bin/env bash
# Turns the lines of `quillmarsh --simulate` into a balance report: an HTML
# page with SVG plots and the tables of their numbers, OUT/index.html.
#
#   bash scripts/balance-report.sh FILE.jsonl [FILE.jsonl ...] OUT/
#
# Needs only Python 3's standard library.
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 FILE.jsonl [FILE.jsonl ...] OUT/" >&2
  exit 2
fi
exec python3 "$(dirname "$0")/balance_report/report.py" "$@"
