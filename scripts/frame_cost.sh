#!/usr/bin/env bash
# Instructions a headless frame costs, counted by callgrind (steady on a loaded machine, unlike
# wall time): a run of A frames and one of B frames of the same scripted play, the difference over
# B - A, so loading the scene drops out.
#   scripts/frame_cost.sh SCENE [BINARY]      A=100, B=400 frames by default (FRAMES_A, FRAMES_B)
# The play is the one scripts/scene_dumps.sh records: the bear running forward with jumps and turns.
set -euo pipefail
cd "$(dirname "$0")/.."
scene="${1:?usage: frame_cost.sh SCENE [BINARY]}"
bin="${2:-build/release/app/tumblewick}"
a="${FRAMES_A:-100}" b="${FRAMES_B:-400}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
FRAMES="$b" scripts/scene_dumps.sh --input-only "$work" >/dev/null
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.$1" "$bin" --headless --scene "$scene" --frames "$1" \
    --dt 0.0166667 --seed 7 --input "$work/input.jsonl" --data-dir "$work/data" >/dev/null 2>"$work/log.$1"
  callgrind_annotate "$work/cg.$1" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}
ia="$(count "$a")"
ib="$(count "$b")"
echo "$scene: $(( (ib - ia) / (b - a) )) instructions a frame ($a frames: $ia, $b frames: $ib)"
