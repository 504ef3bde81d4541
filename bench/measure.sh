# Shared by the whole-process benchmark scripts of bench/ (sourced).
# measure CMD...   prints "seconds peak_kib" of one run of CMD (output dropped)
# in_turns RUNS ARRAY...   each command (an array's name) once as a warm-up, then
#                  RUNS rounds of all in turn, the measure lines into $work/ARRAY
# median           the median of the numbers on standard input, one a line
# median_seconds FILE, median_peak_mib FILE   the medians of a file of measure lines
# ratio A B        A / B to two decimals

# The wall time is taken to the millisecond around the run (/usr/bin/time gives
# hundredths only), the peak from /usr/bin/time's last line (it writes one
# before it for a non-zero exit status).
measure() {
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/.time" "$@" > /dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" -v peak="$(tail -n 1 "$work/.time")" \
    'BEGIN { printf "%.3f %s\n", e - s, peak }'
}

in_turns() {
  local runs=$1 name
  shift
  for name in "$@"; do
    eval "measure \"\${$name[@]}\"" > /dev/null
    : > "$work/$name"
  done
  for _ in $(seq "$runs"); do
    for name in "$@"; do
      eval "measure \"\${$name[@]}\"" >> "$work/$name"
    done
  done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Medians of the seconds and of the peaks in a file of measure lines.
median_seconds() { cut -d' ' -f1 "$1" | median; }
median_peak_mib() { echo $(( $(cut -d' ' -f2 "$1" | median) / 1024 )); }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
