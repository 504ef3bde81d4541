# Shared by the whole-process benchmark scripts of bench/ (sourced).
# measure CMD...   prints "seconds peak_kib" of one run of CMD (output dropped)
# median           the median of the numbers on standard input, one a line
# timed RUNS OUT CMD...   RUNS runs of CMD after a warm-up, "seconds peak_kib" lines into OUT

# The wall time in milliseconds (time's own is in hundredths of a second),
# the peak from time.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/.time" "$@" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  # The last line: time writes one before it for a non-zero exit status.
  awk -v ns=$((end - start)) -v peak="$(tail -n 1 "$work/.time")" \
    'BEGIN { printf "%.3f %s\n", ns / 1e9, peak }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Medians of the seconds and of the peaks in a file of measure lines.
median_seconds() { cut -d' ' -f1 "$1" | median; }
median_peak_mib() { echo $(( $(cut -d' ' -f2 "$1" | median) / 1024 )); }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
