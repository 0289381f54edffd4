#!/usr/bin/env bash
# Installs the browser build's tools (emscripten, chromium, the DevTools client) and builds
# pugixml and OpenSSL's libcrypto for wasm from Debian's source packages into build/web-deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

packages=(emscripten chromium dpkg-dev nodejs fonts-dejavu-core libstb-dev libglm-dev nlohmann-json3-dev libcli11-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm ships inside some nodejs builds; Debian's own nodejs needs its npm package.
command -v npm >/dev/null || missing+=(npm)
# Sources come from the archive the binaries come from.
src_list=/etc/apt/sources.list.d/tidepath-src.sources
if [ ! -f "$src_list" ] && [ ! -f "${src_list%.sources}.list" ]; then
  echo "web-setup: adding deb-src entries for the archives the system installs from"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  else
    grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | sed -E 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee "${src_list%.sources}.list" >/dev/null
  fi
  updated=0
else
  updated=1
fi
if ((${#missing[@]})) || [ "$updated" = 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "web-setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The DevTools client for the browser tests.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

export NODE_PATH=/usr/share/nodejs
deps="$root/build/web-deps"
mkdir -p "$deps/src" "$deps/include" "$deps/lib"
jobs="${WEB_JOBS:-$(nproc)}"

# Each source package is fetched once into build/web-deps/src/ and rebuilt only when the
# version there changes. The newest version the archive really serves is taken (a mirror can
# list a source it does not hold yet).
stamp_ok() { [ -f "$deps/$1.stamp" ] && [ -f "$deps/src/$1.version" ] && [ "$(cat "$deps/$1.stamp")" = "$(cat "$deps/src/$1.version")" ]; }
fetch_source() {  # package -> sets $dir and $ver
  local pkg="$1" v
  if [ -f "$deps/src/$pkg.version" ]; then
    ver="$(cat "$deps/src/$pkg.version")"
    dir="$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-*" | head -1)"
    [ -n "$dir" ] && return 0
  fi
  rm -rf "$deps/src/$pkg"-* "$deps/src/$pkg"_*
  for v in $(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | sort -Vr); do
    if (cd "$deps/src" && apt-get source -qq --download-only "$pkg=$v" >/dev/null 2>&1); then
      (cd "$deps/src" && dpkg-source -x --no-check "$pkg"_*.dsc >/dev/null)
      echo "$v" >"$deps/src/$pkg.version"
      ver="$v"
      dir="$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-*" | head -1)"
      return 0
    fi
    rm -f "$deps/src/$pkg"_*
  done
  echo "web-setup: could not download the source of $pkg (is the deb-src entry there?)" >&2
  return 1
}

# Header-only libraries as installed, each folder alone (the rest of /usr/include is the host's).
for h in glm nlohmann stb; do ln -sfn "/usr/include/$h" "$deps/include/$h"; done

# Built libraries are kept between runs outside the work tree (CI clones afresh), under a key
# of everything that shapes them: this script, the compiler and the source versions.
cache_root="${TIDEPATH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tidepath/web-deps}"
key="$( (cat "$0"; emcc --version | head -1; apt-cache showsrc pugixml openssl | grep '^Version:') | sha256sum | cut -c1-16)"
cache="$cache_root/$key"
save_cache() {
  if [ ! -f "$cache/done" ]; then
    rm -rf "$cache" && mkdir -p "$cache/include"
    cp -r "$deps/lib" "$cache/"
    cp -r "$deps/include/openssl" "$deps/include/pugixml.hpp" "$deps/include/pugiconfig.hpp" "$cache/include/"
    cp "$deps/pugixml.stamp" "$deps/openssl.stamp" "$deps/src/pugixml.version" "$deps/src/openssl.version" "$cache/"
    touch "$cache/done"
  fi
  echo "web-setup: ready ($deps)"
}
if [ ! -f "$deps/lib/libcrypto.a" ] && [ -f "$cache/done" ]; then
  echo "web-setup: wasm libraries from the cache ($cache)"
  cp -r "$cache/lib/." "$deps/lib/"
  cp -r "$cache/include/openssl" "$cache/include/pugixml.hpp" "$cache/include/pugiconfig.hpp" "$deps/include/"
  cp "$cache/pugixml.stamp" "$cache/openssl.stamp" "$deps/"
  mkdir -p "$deps/src" && cp "$cache/pugixml.version" "$cache/openssl.version" "$deps/src/"
fi
if [ -f "$deps/lib/libcrypto.a" ] && [ -f "$deps/lib/libpugixml.a" ] && stamp_ok pugixml && stamp_ok openssl; then
  save_cache
  exit 0
fi

fetch_source pugixml
if ! stamp_ok pugixml; then
  echo "web-setup: building pugixml $ver for wasm"
  em++ -O2 -std=c++17 -c "$dir/src/pugixml.cpp" -o "$deps/src/pugixml.o"
  rm -f "$deps/lib/libpugixml.a"
  emar rcs "$deps/lib/libpugixml.a" "$deps/src/pugixml.o"
  cp "$dir/src/pugixml.hpp" "$dir/src/pugiconfig.hpp" "$deps/include/"
  echo "$ver" >"$deps/pugixml.stamp"
fi

fetch_source openssl
if ! stamp_ok openssl; then
  echo "web-setup: building OpenSSL libcrypto $ver for wasm"
  # Only the ciphers and encoders the save files need: no assembly, threads, sockets or engines.
  (cd "$dir" &&
    CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 -O2 no-asm no-threads no-shared no-dso no-engine \
      no-sock no-ui-console no-tests no-afalgeng no-async no-dgram no-ocsp no-srp no-cms no-ct \
      no-ts no-comp no-legacy no-module no-deprecated no-autoload-config no-stdio \
      --prefix="$deps" --openssldir=/ssl >/dev/null &&
    make -s -j "$jobs" build_generated >/dev/null &&
    make -s -j "$jobs" libcrypto.a >/dev/null)
  cp "$dir/libcrypto.a" "$deps/lib/"
  rm -rf "$deps/include/openssl"
  cp -r "$dir/include/openssl" "$deps/include/"
  echo "$ver" >"$deps/openssl.stamp"
fi
save_cache
