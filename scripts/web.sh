#!/usr/bin/env bash
# The browser build.
#   scripts/web.sh                       builds build/web/ (index.html, tidepath.js/.wasm/.data)
#   scripts/web.sh serve [ADDRESS:PORT]  serves build/web/ (default 127.0.0.1:8080; 0.0.0.0:8080 for a phone)
#   scripts/web.sh test                  builds, then runs the browser tests in headless chromium
#   scripts/web.sh bench                 builds, then measures the browser's budgets beside the desktop
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript optimizer finds acorn there
build() {
  bash scripts/web-setup.sh
  if [ ! -f build/web/build.ninja ]; then
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build build/web -j "${WEB_JOBS:-$(nproc)}"
}
case "${1:-build}" in
  build)
    build
    echo "web: built build/web/ (open it with: scripts/web.sh serve)"
    ;;
  serve)
    [ -f build/web/tidepath.wasm ] || build
    addr="${2:-127.0.0.1:8080}"
    exec node tests/web/serve.mjs build/web "$addr"
    ;;
  test | bench)
    build
    # The desktop program draws the reference frame, reads the browser's saves and is the
    # baseline of the budgets; the cipher command checks the saved bytes.
    cmake --preset default >/dev/null
    cmake --build --preset default --target tidepath tidepath_cipher -j "${WEB_JOBS:-$(nproc)}"
    if [ "$1" = test ]; then exec node tests/web/run.mjs; else exec node bench/web_budgets.mjs; fi
    ;;
  *)
    echo "usage: scripts/web.sh [build | serve [ADDRESS:PORT] | test | bench]" >&2
    exit 2
    ;;
esac
