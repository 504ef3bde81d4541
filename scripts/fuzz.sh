#!/usr/bin/env bash
# Builds the fuzz flavour (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every fuzz program for a bounded time from its committed seed corpus.
#   scripts/fuzz.sh [SECONDS [JOBS [LIBFUZZER-FLAG...]]]
# SECONDS is the wall time of the whole run (default 90), JOBS the programs run
# at once (default 2): each program gets SECONDS * JOBS / programs seconds.
# The flags go to every program, e.g. -runs=10000000 to stop at that count.
# FUZZ_WORK=DIR keeps each program's new corpus and log in DIR; by default
# they go to a temporary folder that is removed. FUZZ_PROGRAMS="a b" runs only
# the programs a_fuzzer and b_fuzzer.
# A crash leaves its input as fuzz/crashes/<target>_fuzzer-crash-*; put it into
# fuzz/regressions/<target>/ and it becomes a regression test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-90}
jobs=${2:-2}
flags=("${@:3}")

dir=$("$root/scripts/build.sh" fuzz fuzzers | tail -n 1)
programs=()
if [[ -n ${FUZZ_PROGRAMS:-} ]]; then
  for target in $FUZZ_PROGRAMS; do
    programs+=("${target}_fuzzer")
  done
else
  for program in "$dir"/bin/*_fuzzer; do
    programs+=("$(basename "$program")")
  done
fi
per_program=$((total * jobs / ${#programs[@]}))
((per_program > 0)) || per_program=1

# The loader targets write each input as a file below a configuration root
# in TMPDIR, and the queries of remember_path rewrite it with fsync: in a
# memory-backed folder neither waits for a disk. libFuzzer may end a program
# without its destructors, so the roots go into a folder removed here.
base=${TMPDIR:-/tmp}
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
  base=/dev/shm
fi
scratch=$(mktemp -d "$base/kasys-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
mkdir -p "$root/fuzz/crashes"
if [[ -n ${FUZZ_WORK:-} ]]; then
  work=$(mkdir -p "$FUZZ_WORK" && cd "$FUZZ_WORK" && pwd)
else
  work=$scratch/work
  mkdir "$work"
fi

# Runs one program: its output goes to <program>.log, its exit status and wall
# time in seconds to <program>.result.
run() {
  local program=$1 status=0 start=$SECONDS
  mkdir -p "$work/$program.corpus"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$dir/bin/$program" -max_total_time="$per_program" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$root/fuzz/crashes/$program-" \
      "${flags[@]}" "$work/$program.corpus" "$root/fuzz/corpus/${program%_fuzzer}" \
      >"$work/$program.log" 2>&1 || status=$?
  echo "$status $((SECONDS - start))" >"$work/$program.result"
}

echo "fuzzing ${#programs[@]} programs for ${per_program}s each, $jobs at a time"
running=0
for program in "${programs[@]}"; do
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
  run "$program" &
  running=$((running + 1))
done
wait

failed=0
for program in "${programs[@]}"; do
  read -r status seconds <"$work/$program.result"
  # With -fork=N the parent counts the runs of its workers in its progress
  # lines (its final statistics count none); one process in its statistics.
  runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$work/$program.log" | tail -n 1)
  [[ -n $runs ]] || runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$program.log")
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/$program.log" | tail -n 1)
  echo "$program: ${runs:-?} runs in ${seconds}s, ${coverage:-no coverage figures}"
  if ((status != 0)); then
    tail -n 60 "$work/$program.log"
    failed=1
  fi
done
exit "$failed"
