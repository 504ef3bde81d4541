#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: plainly, under AddressSanitizer
# with UndefinedBehaviorSanitizer, the concurrency tests under ThreadSanitizer,
# and the fuzz targets for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

echo "== plain build"
"$root/scripts/build.sh" plain
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
"$root/scripts/build.sh" asan
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== ThreadSanitizer (concurrency tests)"
"$root/scripts/build.sh" tsan concurrency_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -L concurrency

if [[ -x "$root/scripts/fuzz.sh" ]]; then
  echo "== fuzzing"
  "$root/scripts/fuzz.sh"
fi
