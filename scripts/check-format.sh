#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/, bench/, fuzz/ or packaging/ is not as clang-format
# (.clang-format) writes it, naming each one. `clang-format -i FILE` puts it right.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h' 'packaging/*.cpp')
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  printf '%s\n' "${bad[@]}"
  echo "check-format: ${#bad[@]} file(s) differ from clang-format; run clang-format -i on them" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files as clang-format writes them"
