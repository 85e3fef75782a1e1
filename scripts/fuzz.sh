#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, CMake preset "fuzz", not part of the normal build) and runs
# each for a given time on a working copy of its seed corpus (fuzz/corpus/<name>/).
#   scripts/fuzz.sh [SECONDS] [NAME...]     60 s each by default; every target when none is named
# Names: save prefs scene bindings wav sound anim translation. A finding (crash, leak, timeout)
# is written to build/fuzz/findings/<name>/ and makes the script exit 1; replay one with
#   build/fuzz/fuzz/<name>_fuzz build/fuzz/findings/<name>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

seconds="${1:-60}"
shift || true
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(save prefs scene bindings wav sound anim translation)

# The compiler and its fuzzing runtime are needed here only.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "fuzz: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target $(printf '%s_fuzz ' "${names[@]}")

status=0
for n in "${names[@]}"; do
  work="build/fuzz/corpus/$n"
  findings="build/fuzz/findings/$n"
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$n"/* "$work"/ 2>/dev/null || true
  echo "== $n: ${seconds} s"
  # -rss_limit_mb and -timeout catch inputs that make a reader eat memory or stall a load
  # (FUZZ_TIMEOUT seconds an input, 30 by default: a loaded machine stalls a run for seconds).
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       "build/fuzz/fuzz/${n}_fuzz" "$work" fuzz/corpus/"$n" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" \
       -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
       2> "build/fuzz/$n.log"; then
    echo "fuzz: $n found a fault; see build/fuzz/$n.log and $findings/"
    status=1
  fi
  grep -E '^(stat::number_of_executed_units|Done )' "build/fuzz/$n.log" || tail -3 "build/fuzz/$n.log"
done
exit $status
