#!/usr/bin/env bash
# Whole-process benchmark of the classification: kasysconfig's classification
# queries (start, load, answer, unload) side by side, in one run, with a
# program that has pugixml parse the same document as UTF-8 XML and with one
# that only reads the .xmdx file's bytes, on generated documents.
#   bench/classification.sh [ITEMS] [RUNS]      (defaults 1000000 and 3; build/ must be built)
# Documents: ITEMS items bushy (ten children an item) and as one chain (each
# item the only child of the one before, ITEMS deep), and 10,000 items bushy;
# each with a category entry per item. The load average is printed before and
# after the table. After the table, the load and the unload (destruction) of
# each document's classification timed apart in one process
# (build/bin/classification_unload).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
items=${1:-1000000}
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/measure.sh"

# document NAME ITEMS SHAPE: the XML and a configuration folder with its XMDX.
document() {
  mkdir -p "$work/$1/材机分类"
  "$bin/make_classification" "$work/$1.xml" "$2" --shape "$3"
  "$bin/xmdx" compile "$work/$1.xml" "$work/$1/材机分类/材机分类配置.xmdx" > /dev/null
}

# row NAME QUERY...: the query against the pugixml parse and the byte read.
row() {
  local name=$1; shift
  local xmdx="$work/$name/材机分类/材机分类配置.xmdx"
  local -a project=("$bin/kasysconfig" --config "$work/$name" "$@")
  local -a parse=("$bin/pugixml_load" "$work/$name.xml")
  local -a read_bytes=(cat "$xmdx")
  in_turns "$runs" project parse read_bytes
  local a b c size xml
  a=$(median_seconds "$work/project"); b=$(median_seconds "$work/parse")
  c=$(median_seconds "$work/read_bytes")
  size=$(stat -c %s "$xmdx"); xml=$(stat -c %s "$work/$name.xml")
  printf '| %s, %s | %s s | %s s (%s) | %s s (%s) | %s MiB (%s × the .xmdx) | %s |\n' \
    "$name" "$*" "$a" "$b" "$(ratio "$a" "$b")" "$c" "$(ratio "$a" "$c")" \
    "$(median_peak_mib "$work/project")" \
    "$(ratio "$(( $(cut -d' ' -f2 "$work/project" | median) * 1024 ))" "$size")" \
    "$(ratio "$size" "$xml")"
}

document bushy "$items" bushy
document chain "$items" chain
document small 10000 bushy
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| document, query | project | pugixml parse (project /) | reading the .xmdx (project /) | project peak | .xmdx / XML size |"
echo "|---|---|---|---|---|---|"
for name in bushy chain small; do
  row "$name" catalog --depth 0
  row "$name" find-id 1000000500
  row "$name" category C500
  row "$name" category-count
done
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
for name in bushy chain small; do
  printf '%s: ' "$name"
  "$bin/classification_unload" "$work/$name/材机分类/材机分类配置.xmdx" "$runs"
done
