#!/usr/bin/env bash
# Builds the fuzz flavour (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every fuzz target for a bounded time from its committed seed corpus.
#   scripts/fuzz.sh [SECONDS]      # total time over all targets, default 60
# A crash leaves its input as fuzz/crashes/<target>-crash-*; add it to
# fuzz/regressions/<target>/ and it becomes a regression test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-60}
targets=(xmdx_reader_fuzzer)

dir=$("$root/scripts/build.sh" fuzz "${targets[@]}" | tail -n 1)
per_target=$((total / ${#targets[@]}))
mkdir -p "$root/fuzz/crashes"
for target in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/${target%_fuzzer}"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "fuzzing $target for ${per_target}s"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$dir/bin/$target" -max_total_time="$per_target" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$root/fuzz/crashes/$target-" "$work" "$seeds"
  rm -rf "$work"
  trap - EXIT
done
