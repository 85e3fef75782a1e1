#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless. With CI=true warnings are errors
# and the tests run a second time under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

presets=(debug)
if [ "${CI:-}" = "true" ]; then
  export TWK_WERROR=ON
  presets+=(asan-ubsan)
fi

# Render tests draw into a real window; give them a virtual display when there is none.
run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else
    "$@"
  fi
}

for p in "${presets[@]}"; do
  echo "== preset $p"
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p" -j "$(nproc)"
  run ctest --preset "$p"
done
