#!/usr/bin/env bash
# The long soak and the long crash injection: random scripted input over every scene of the
# build list in assets/project.json, and hundreds of kills of a game committing its save.
#   scripts/soak.sh [PRESET]       asan-ubsan by default (errors and leaks fail a run)
# FRAMES (20000 a scene), SEEDS (3) and KILLS (300) override the lengths; JOBS (4) how many
# runs go at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

preset="${1:-asan-ubsan}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${BUILD_JOBS:-$(nproc)}" --target tests_game_robustness tumblewick

export TWK_SOAK_FRAMES="${FRAMES:-20000}" TWK_SOAK_SEEDS="${SEEDS:-3}" TWK_CRASH_KILLS="${KILLS:-300}"
echo "soak: ${TWK_SOAK_FRAMES} frames x ${TWK_SOAK_SEEDS} seeds a scene; ${TWK_CRASH_KILLS} kills"
ctest --preset "$preset" -R '^(BuildList/SoakTest|CrashInjection)\.' -j "${JOBS:-4}" --timeout 36000 -V \
  | grep -E '^\s*[0-9]+: \[ *(RUN|OK|FAILED) *\]|Failure|Expected|Which is|tests passed|Test #'
