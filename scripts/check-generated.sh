#!/usr/bin/env bash
# Re-runs every asset generator in tools/ and fails when what it writes differs from the
# assets in the tree, naming the generator to re-run. Each one runs in a scratch copy of
# tools/ and assets/ (they write beside themselves, into ../assets), so the tree is never
# touched. Standard-library Python 3 only.
set -euo pipefail
cd "$(dirname "$0")/.."

# Generator and its arguments, as a developer runs it from the repository root.
generators=(
  "make_levels.py --camera"
  "make_prefabs.py"
  "make_textures.py"
  "make_ui_sprites.py"
  "synth_sounds.py"
  "make_web_icons.py"
)

export PYTHONDONTWRITEBYTECODE=1
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The slow ones (sprites, sounds) take seconds each, so all run at once.
pids=()
for i in "${!generators[@]}"; do
  run="$scratch/$i"
  mkdir -p "$run"
  cp -r tools assets "$run"/
  read -r -a cmd <<<"${generators[$i]}"
  (cd "$run" && python3 "tools/${cmd[0]}" "${cmd[@]:1}" >"$run.log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!generators[@]}"; do
  run="$scratch/$i"
  if ! wait "${pids[$i]}"; then
    echo "check-generated: tools/${generators[$i]%% *} failed:" >&2
    cat "$run.log" >&2
    status=1
    continue
  fi
  if ! changed="$(diff -rq assets "$run/assets")"; then
    echo "check-generated: these assets differ from what tools/${generators[$i]%% *} writes:" >&2
    sed -E -e "s|^Files (assets/[^ ]*) and .* differ$|  \1|" -e "s|^Only in $run/(assets[^:]*): (.*)$|  \1/\2 (new, not committed)|" <<<"$changed" >&2
    echo "  re-run \`python3 tools/${generators[$i]}\` and commit the result, or change the generator" \
      "if the asset was edited on purpose" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "check-generated: ${#generators[@]} generators reproduce the committed assets"
exit "$status"
