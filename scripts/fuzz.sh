#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a bounded time.
# Besides the committed corpus, each fuzzer starts from deep and large inputs made here
# (thousands of nested elements, a level file nested 20 000 deep, hundreds of records),
# so that it starts where the costly and recursive paths are.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
max_len="${FUZZ_MAX_LEN:-1048576}"  # the deep level seed is about 520 KB
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_all -j "$(nproc)"

repeat() { local i; for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done; }
user_items='<CoinValue value="10" /><UserLevel value="2" /><PlayerDressID value="1" OwenedDresses="1" /><DanceAnimationID value="1" OwenedAnimations="1" /><PlayerCharacterID value="1" OwenedCharacters="1" /><PlayerNetID value="1" OwenedNets="1" />'
power='<Power id="1" value="0" Desc="d" PowerValue="200" />'
deep_seeds() {  # $1: corpus name, $2: folder to write into
  local out="$2"
  case "$1" in
    userdata_xml | save_file)
      { printf '<UserData>%s' "$user_items"; repeat '<g>' 10000; printf '%s' "$power"; repeat '</g>' 10000
        printf '</UserData>\n'; } >"$out/deep-10000.xml"
      { printf '<UserData>%s' "$user_items"; repeat "$power" 3000; printf '</UserData>\n'; } >"$out/powers-3000.xml" ;;
    leveldata_xml)
      { printf '<LevelData>'; repeat '<w>' 10000; printf '<level LevelNo="1" ObjectCount="1" ObjectType="5" />'
        repeat '</w>' 10000; printf '</LevelData>\n'; } >"$out/deep-10000.xml"
      { printf '<LevelData>'; repeat '<level LevelNo="1" ObjectCount="3" ObjectType="5,5,5,1,2,3,4" />' 3000
        printf '</LevelData>\n'; } >"$out/levels-3000.xml" ;;
    prefab)
      { printf '{"name":"Level_1","children":['; repeat '{"name":"a","children":[' 20000; printf '{}'
        repeat ']}' 20000; printf ']}\n'; } >"$out/deep-20000.json"
      { printf '{"name":"Wide","children":['; repeat '{"name":"a","transform":{"position":[1,2,3]}},' 5000
        printf '{}]}\n'; } >"$out/wide-5000.json" ;;
    preferences)
      { printf '{"a":'; repeat '[' 20000; repeat ']' 20000; printf '}\n'; } >"$out/deep-20000.json"
      { printf '{'; for ((i = 0; i < 5000; i++)); do printf '"k%d":%d,' "$i" "$i"; done; printf '"PlayerName":"x"}\n'; } \
        >"$out/keys-5000.json" ;;
  esac
}

status=0
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="fuzz/corpus/${name#fuzz_}"
  work="$(mktemp -d)"
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  deep_seeds "${name#fuzz_}" "$work"
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      "$work" >"$work.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "$work.log"; status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
