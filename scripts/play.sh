#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release -DTWK_BUILD_TESTS=OFF -DTWK_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target tumblewick
exec build/release/app/tumblewick "$@"
