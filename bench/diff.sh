#!/usr/bin/env bash
# Whole-process benchmark of kasysconfig diff: two configuration roots, the
# second changed in a few hundred places, against the loads of both sides
# (kasysconfig summary on each).
#   bench/diff.sh [TABLE_MB] [ITEMS] [RUNS]   (defaults 11, 1000000 and 3; build/ must be built)
# Pairs: the generated tables (bench/make_tables TABLE_MB, about 117 MB for 11),
# every file with about 30 values changed; and two classifications of ITEMS
# items (bench/make_classification), one price in 5,000 changed.
# Prints, per pair, the medians over RUNS runs after a warm-up of each side's
# summary and of the diff, the diff's time against both summaries together
# and its peak memory against both summaries' peaks together, and the load
# average before and after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
size=${1:-11}
items=${2:-1000000}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/measure.sh"

# changed IN OUT: IN with the last digit of about 30 lines of each XML file
# changed (never the first two lines); OUT gets the same files.
changed() {
  cp -r "$1" "$2"
  local file lines step
  while IFS= read -r -d '' file; do
    lines=$(wc -l < "$file")
    step=$((lines / 30 + 1))
    awk -v step="$step" 'NR > 2 && NR % step == 0 && match($0, /[0-9][^0-9]*$/) {
        digit = substr($0, RSTART, 1)
        $0 = substr($0, 1, RSTART - 1) ((digit + 1) % 10) substr($0, RSTART + 1)
      } { print }' "$file" > "$file.changed"
    mv "$file.changed" "$file"
  done < <(find "$2" -name '*.xml' -print0)
}

# The loaders that every root needs: a list-column file and the
# classification's folder.
complete() {
  mkdir -p "$1/材机分类" "$1/界面配置/标准配置/列配置"
  local columns="$1/界面配置/标准配置/列配置/工程量.xml"
  [[ -f $columns ]] || echo '<列配置><ShowConfig/></列配置>' > "$columns"
}

# row LABEL A B
row() {
  local label=$1
  local -a side_a=("$bin/kasysconfig" --config "$2" summary)
  local -a side_b=("$bin/kasysconfig" --config "$3" summary)
  local -a diff=("$bin/kasysconfig" diff "$2" "$3")
  in_turns "$runs" side_a side_b diff
  local a b d pa pb pd
  a=$(median_seconds "$work/side_a"); b=$(median_seconds "$work/side_b")
  d=$(median_seconds "$work/diff")
  pa=$(median_peak_mib "$work/side_a"); pb=$(median_peak_mib "$work/side_b")
  pd=$(median_peak_mib "$work/diff")
  local both peaks
  both=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a + b }')
  peaks=$((pa + pb))
  printf '| %s | %s s | %s s | %s s | %s | %s MiB | %s MiB | %s MiB | %s |\n' "$label" "$a" "$b" \
    "$d" "$(ratio "$d" "$both")" "$pa" "$pb" "$pd" "$(ratio "$pd" "$peaks")"
}

"$bin/make_tables" "$work/tables-a" "$size" > /dev/null
changed "$work/tables-a" "$work/tables-b"
complete "$work/tables-a"
complete "$work/tables-b"

"$bin/make_classification" "$work/items.xml" "$items" > /dev/null
awk 'NR > 4 && NR % 5000 == 0 { sub(/单价="[0-9]+/, "单价=\"7") } { print }' \
  "$work/items.xml" > "$work/items-changed.xml"
for side in a b; do
  complete "$work/items-$side"
done
"$bin/xmdx" compile "$work/items.xml" "$work/items-a/材机分类/材机分类配置.xmdx" > /dev/null
"$bin/xmdx" compile "$work/items-changed.xml" "$work/items-b/材机分类/材机分类配置.xmdx" > /dev/null

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "tables: $(du -sm "$work/tables-a" | cut -f1) MB a side," \
  "$("$bin/kasysconfig" diff "$work/tables-a" "$work/tables-b" | wc -l) differences;" \
  "classification: $(du -sm "$work/items-a" | cut -f1) MB a side," \
  "$("$bin/kasysconfig" diff "$work/items-a" "$work/items-b" | wc -l) differences"
echo "| pair | summary a | summary b | diff | diff / both | peak a | peak b | diff peak | diff peak / both |"
echo "|---|---|---|---|---|---|---|---|---|"
row "tables (make_tables $size)" "$work/tables-a" "$work/tables-b"
row "classification, $items items" "$work/items-a" "$work/items-b"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
