#!/usr/bin/env bash
# Wall time and peak memory of a windowed run under Xvfb (Mesa's software renderer when no GPU is
# there), for measuring the renderer:
#   scripts/window_cost.sh SCENE [BINARY...]     RUNS (5) alternating runs of FRAMES (300) frames
# Each run plays the scripted input of scripts/scene_dumps.sh (the bear running forward with jumps
# and turns) with --uncapped, and prints the runner's median/mean/slowest frame and the peak
# resident set (`/usr/bin/time -v`). With several binaries the runs alternate between them, so the
# machine's load weighs on each alike. SIZE (1280x720) sets the screen; EXTRA adds runner options.
set -euo pipefail
cd "$(dirname "$0")/.."
scene="${1:?usage: window_cost.sh SCENE [BINARY...]}"
shift
bins=("$@")
[[ ${#bins[@]} -gt 0 ]] || bins=(build/release/app/tumblewick)
runs="${RUNS:-5}" frames="${FRAMES:-300}" size="${SIZE:-1280x720}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
FRAMES="$frames" scripts/scene_dumps.sh --input-only "$work" >/dev/null
for ((r = 1; r <= runs; ++r)); do
  for b in "${bins[@]}"; do
    rm -rf "$work/data" && mkdir -p "$work/data"
    # shellcheck disable=SC2086
    xvfb-run -a -s "-screen 0 ${size}x24" /usr/bin/time -v "$b" --scene "$scene" --frames "$frames" --dt 0.0166667 \
      --seed 7 --input "$work/input.jsonl" --data-dir "$work/data" --uncapped ${EXTRA:-} >"$work/out" 2>&1 || true
    line="$(grep -o 'frames [0-9]*: median.*' "$work/out" | tail -1)"
    rss="$(awk '/Maximum resident set size/ {print int($6 / 1024)}' "$work/out")"
    echo "run $r $b: ${line:-no frame line} | peak ${rss:-?} MiB | load $(cut -d' ' -f1 /proc/loadavg)"
  done
done
