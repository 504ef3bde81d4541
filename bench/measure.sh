# Shared by the whole-process benchmark scripts of bench/ (sourced).
# measure CMD...   prints "seconds peak_kib" of one run of CMD (output dropped)
# median           the median of the numbers on standard input, one a line
# timed RUNS OUT CMD...   RUNS runs of CMD after a warm-up, "seconds peak_kib" lines into OUT

measure() {
  /usr/bin/time -f '%e %M' -o "$work/.time" "$@" > /dev/null 2>&1 || true
  tail -n 1 "$work/.time"  # after the line time adds for a non-zero exit status
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Medians of the seconds and of the peaks in a file of measure lines.
median_seconds() { cut -d' ' -f1 "$1" | median; }
median_peak_mib() { echo $(( $(cut -d' ' -f2 "$1" | median) / 1024 )); }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
