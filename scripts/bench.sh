#!/usr/bin/env bash
# Builds and runs every benchmark program, then prints one table of every goal.
# Exits non-zero when a goal is missed. BENCH_FILTER=regex runs only matching programs.
set -uo pipefail
cd "$(dirname "$0")/.."
# The normal build (the "default" preset) unless BENCH_BUILD_DIR names another configured one.
if [ -n "${BENCH_BUILD_DIR:-}" ]; then
  dir="$BENCH_BUILD_DIR"
  cmake -S . -B "$dir" -DTIDEPATH_BUILD_BENCH=ON >/dev/null || exit 1
else
  dir=build/default
  cmake --preset default >/dev/null || exit 1
fi
cmake --build "$dir" --target bench_all -j "$(nproc)" || exit 1
table="$(mktemp)"
status=0
for program in "$dir"/bench/bench_*; do
  [ -x "$program" ] || continue
  name="$(basename "$program")"
  [[ "$name" =~ ${BENCH_FILTER:-.} ]] || continue
  echo "== $name"
  log="$(mktemp)"
  out="$(mktemp)"
  "$program" 2>"$log" >"$out"
  rc=$?
  cat "$out"
  rm -f "$out"
  grep '^GOAL' "$log" | sed "s/^GOAL\t/$name\t/" >>"$table"
  grep '^SKIP' "$log" | sed "s/^SKIP\t/$name\t/" >>"$table"
  [ "$rc" -eq 0 ] || status=1
  rm -f "$log"
done
echo
printf '%-16s %-64s %12s  %-16s %s\n' program goal measured target ""
while IFS=$'\t' read -r program what value goal verdict; do
  printf '%-16s %-64s %12s  %-16s %s\n' "$program" "$what" "$value" "$goal" "$verdict"
done <"$table"
rm -f "$table"
exit $status
