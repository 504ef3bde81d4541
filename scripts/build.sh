#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh plain|asan|tsan|fuzz [targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-plain}
shift || true

# The sanitizer builds optimise lightly and keep line tables only: their
# instrumentation makes full optimisation and debug information cost several
# times the compile time, and their reports need nothing more.
sanitized=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-Og -g1" -DKASYS_BUILD_BENCHMARKS=OFF)

case "$flavour" in
  plain) dir=build; args=() ;;
  asan) dir=build-asan; args=(-DKASYS_SANITIZE=address,undefined "${sanitized[@]}") ;;
  tsan) dir=build-tsan; args=(-DKASYS_SANITIZE=thread "${sanitized[@]}") ;;
  fuzz) dir=build-fuzz; args=(-DCMAKE_CXX_COMPILER=clang++ -DKASYS_BUILD_FUZZERS=ON
                              -DKASYS_SANITIZE=address,undefined -DKASYS_BUILD_TESTS=OFF
                              -DKASYS_BUILD_BENCHMARKS=OFF) ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

# The project's own builds treat warnings as errors (a user's build does not).
cmake -S "$root" -B "$root/$dir" -G Ninja -DKASYS_WARNINGS_AS_ERRORS=ON "${args[@]}" >/dev/null
if (($# > 0)); then
  cmake --build "$root/$dir" --target "$@"
else
  cmake --build "$root/$dir"
fi
echo "$root/$dir"
