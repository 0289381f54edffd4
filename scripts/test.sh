#!/usr/bin/env bash
# Sets everything up, builds the normal, browser and sanitizer builds, runs every test, then each fuzzer briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
jobs="$(nproc)"
bash scripts/build.sh default
ctest --preset default -j "$jobs"
# The browser build and its tests in headless chromium.
bash scripts/web.sh test
bash scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --preset asan -j "$jobs"
FUZZ_SECONDS=20 bash scripts/fuzz.sh
