#!/usr/bin/env bash
# Sets everything up, checks the generated assets and the formatting, builds the normal, browser and sanitizer builds,
# runs clang-tidy and every test, then each fuzzer briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
# Fails when a generated asset no longer matches what its generator in tools/ writes, or a
# C++ file differs from what clang-format writes.
bash scripts/check-generated.sh
bash scripts/check-format.sh
jobs="$(nproc)"
bash scripts/build.sh default
# clang-tidy over the default build (and the fuzz harnesses); about 25 CPU-minutes in all.
bash scripts/tidy.sh
ctest --preset default -j "$jobs"
# The browser build and its tests in headless chromium.
bash scripts/web.sh test
bash scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --preset asan -j "$jobs"
FUZZ_SECONDS=20 bash scripts/fuzz.sh
