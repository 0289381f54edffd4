#!/usr/bin/env bash
# Configures and builds one preset (default: "default"); targets after the preset build only
# those (e.g. `scripts/build.sh default tidepath`), none builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift $(($# > 0 ? 1 : 0))
cmake --preset "$preset" >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
