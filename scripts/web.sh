#!/usr/bin/env bash
# The browser build.
#   scripts/web.sh                       builds build/web/ (index.html, tidepath.js/.wasm/.data)
#   scripts/web.sh serve [ADDRESS:PORT]  serves build/web/ (default 127.0.0.1:8080; 0.0.0.0:8080 for a phone)
#   scripts/web.sh test                  builds, then runs the browser tests in headless chromium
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
    host="${addr%:*}"
    port="${addr##*:}"
    [ "$host" = "$addr" ] && port=8080
    echo "web: serving build/web/ at http://$addr/ (Ctrl-C stops)"
    exec python3 -m http.server --bind "$host" --directory build/web "$port"
    ;;
  test)
    build
    # The desktop program writes the reference frame and reads the browser's saves.
    if [ ! -x build/default/src/tidepath ]; then
      cmake --preset default >/dev/null
      cmake --build --preset default --target tidepath -j "${WEB_JOBS:-$(nproc)}"
    fi
    exec node tests/web/run.mjs
    ;;
  *)
    echo "usage: scripts/web.sh [build | serve [ADDRESS:PORT] | test]" >&2
    exit 2
    ;;
esac
