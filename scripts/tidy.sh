#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over src/, tests/ and bench/ as the default build
# compiles them, and over fuzz/ as the fuzz build does, and fails on any finding. The default
# build must be configured (scripts/build.sh default); the fuzz one is configured here if not.
# TIDY_JOBS=N sets how many run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/default/compile_commands.json ]; then
  echo "tidy: no build/default/compile_commands.json; build first (scripts/build.sh default)" >&2
  exit 1
fi
[ -f build/fuzz/compile_commands.json ] || cmake --preset fuzz >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
# The default database holds GCC's flags; clang does not know some of its warning options.
tidy() { run-clang-tidy -quiet -j "${TIDY_JOBS:-$(nproc)}" -p "$1" -extra-arg=-Wno-unknown-warning-option "$2" \
  >>"$log" 2>&1 || status=$?; }
tidy build/default "$PWD/(src|tests|bench)/"
tidy build/fuzz "$PWD/fuzz/"
# A header's finding repeats once per source including it: each is shown once.
findings="$(sed -e 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' | sort -u || true)"
if [ -n "$findings" ]; then
  sed -e "s|^$PWD/||" <<<"$findings"
  echo "tidy: $(wc -l <<<"$findings") finding(s); fix them, or see .clang-tidy for why a check is off" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  sed -e 's/\x1b\[[0-9;]*m//g' "$log" | tail -40 >&2
  echo "tidy: clang-tidy failed" >&2
  exit 1
fi
echo "tidy: clean"
