#!/usr/bin/env bash
# Sets everything up, builds, and plays Tidepath in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Only the game program: the tests and benchmarks are built by scripts/test.sh and scripts/bench.sh.
bash scripts/build.sh default tidepath
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found, so the window cannot open."
  echo "Watch the headless demo instead:  ./build/default/src/tidepath --headless --autoplay 1"
  exit 1
fi
exec ./build/default/src/tidepath "$@"
