#!/usr/bin/env bash
# Dumps of one scripted headless run of every scene of the build list in assets/project.json, for
# proving a change that should not change behaviour leaves every scene's end state byte-identical.
#   scripts/scene_dumps.sh OUT_DIR [BINARY]     record OUT_DIR/<scene>.json
#   scripts/scene_dumps.sh --compare DIR_A DIR_B
#   scripts/scene_dumps.sh --input-only DIR      only write the scripted input, DIR/input.jsonl
# The run: seed 7, FRAMES (900) frames of 1/60 s, the bear running forward and turning with jumps
# and attacks along the way (the same keys also drive the menus). Scenes without a file are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "--compare" ]]; then
  a="$2" b="$3" bad=0
  for f in "$a"/*.json; do
    s="$(basename "$f")"
    if cmp -s "$f" "$b/$s"; then echo "same     $s"; else echo "DIFFERS  $s"; bad=1; fi
  done
  exit "$bad"
fi

inputOnly=0
if [[ "${1:-}" == "--input-only" ]]; then inputOnly=1; shift; fi
out="${1:?usage: scene_dumps.sh OUT_DIR [BINARY]}"
bin="${2:-build/release/app/tumblewick}"
[[ -x "$bin" ]] || bin=build/debug/app/tumblewick
frames="${FRAMES:-900}"
mkdir -p "$out"
input="$out/input.jsonl"
{
  echo '{"frame":0,"key":"W","down":true}'
  for ((f = 40; f < frames; f += 75)); do
    echo "{\"frame\":$f,\"key\":\"Space\",\"down\":true}"
    echo "{\"frame\":$((f + 3)),\"key\":\"Space\",\"down\":false}"
  done
  for ((f = 100; f < frames; f += 200)); do
    echo "{\"frame\":$f,\"key\":\"D\",\"down\":true}"
    echo "{\"frame\":$((f + 20)),\"key\":\"D\",\"down\":false}"
    echo "{\"frame\":$((f + 60)),\"key\":\"F\",\"down\":true}"
    echo "{\"frame\":$((f + 63)),\"key\":\"F\",\"down\":false}"
  done
} | sort -t: -k2 -n >"$input"
[[ "$inputOnly" == 1 ]] && exit 0

scenes="$(python3 -c 'import json,re,sys; t=open("assets/project.json").read(); t=re.sub(r"^\s*//.*$","",t,flags=re.M); print(" ".join(json.loads(t)["scenes"]))')"
data="${TMPDIR:-/tmp}/twk-scene-dumps-$(id -u)"
for s in $scenes; do
  if [[ ! -f "assets/scenes/$s.json" ]]; then echo "skip     $s (no scene file)"; continue; fi
  rm -rf "$data" && mkdir -p "$data"
  "$bin" --headless --scene "$s" --frames "$frames" --dt 0.0166667 --seed 7 --input "$input" \
    --data-dir "$data" --dump "$out/$s.json" 2>"$out/$s.log" || echo "exit $? $s"
  echo "recorded $s"
done
rm -rf "$data"
