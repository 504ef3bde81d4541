#!/usr/bin/env bash
# Whole-process benchmark of the XMDX converter: `xmdx compile` of generated
# 1,000,000-item classifications (bushy and deep, as bench/classification.sh
# makes them) against pugixml's parse of the same XML, and `xmdx dump` of the
# result against the .xmdx size. With a second build folder (a build of the
# main line, say), its xmdx is measured too and the outputs of both are
# compared byte for byte, in both format versions.
#   bench/converter.sh [ITEMS] [RUNS] [OTHER_BUILD_DIR]   (defaults 1000000, 3; build/ must be built)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
items=${1:-1000000}
runs=${2:-3}
other=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/measure.sh"

# same_output XML: the two builds write the same bytes, in both versions, and dump them alike.
same_output() {
  local v
  for v in 1 2; do
    "$bin/xmdx" compile "$1" "$work/this.xmdx" --format-version "$v"
    "$other/bin/xmdx" compile "$1" "$work/other.xmdx" --format-version "$v"
    cmp -s "$work/this.xmdx" "$work/other.xmdx" || { echo "compile differs: $1 v$v"; exit 1; }
    cmp -s <("$bin/xmdx" dump "$work/this.xmdx") <("$other/bin/xmdx" dump "$work/other.xmdx") ||
      { echo "dump differs: $1 v$v"; exit 1; }
  done
}

mib() { echo $(( $1 / 1048576 )); }

echo "| document | what | time | against pugixml's parse | peak | against |"
echo "|---|---|---|---|---|---|"
for shape in bushy deep; do
  xml="$work/$shape.xml"
  "$bin/make_classification" "$xml" "$items" --shape "$shape" > /dev/null
  [ -n "$other" ] && same_output "$xml"
  "$bin/xmdx" compile "$xml" "$work/$shape.xmdx"
  parse=("$bin/pugixml_load" "$xml")
  compile=("$bin/xmdx" compile "$xml" "$work/out.xmdx")
  dump=("$bin/xmdx" dump "$work/$shape.xmdx")
  names=(parse compile dump)
  if [ -n "$other" ]; then
    other_compile=("$other/bin/xmdx" compile "$xml" "$work/out.xmdx")
    other_dump=("$other/bin/xmdx" dump "$work/$shape.xmdx")
    names+=(other_compile other_dump)
  fi
  in_turns "$runs" "${names[@]}"
  p=$(median_seconds "$work/parse"); pp=$(median_peak_mib "$work/parse")
  size=$(stat -c %s "$work/$shape.xmdx")
  printf '| %s (%s MiB XML) | pugixml parse | %s s | | %s MiB | |\n' "$shape" \
    "$(mib "$(stat -c %s "$xml")")" "$p" "$pp"
  for name in compile other_compile; do
    [ -f "$work/$name" ] || continue
    t=$(median_seconds "$work/$name"); m=$(median_peak_mib "$work/$name")
    printf '| | %s | %s s | %s | %s MiB | %s × pugixml |\n' "${name/_/ }" "$t" \
      "$(ratio "$t" "$p")" "$m" "$(ratio "$m" "$pp")"
  done
  for name in dump other_dump; do
    [ -f "$work/$name" ] || continue
    t=$(median_seconds "$work/$name"); m=$(median_peak_mib "$work/$name")
    printf '| | %s | %s s | %s | %s MiB | .xmdx %s MiB + %s |\n' "${name/_/ }" "$t" \
      "$(ratio "$t" "$p")" "$m" "$(mib "$size")" "$(( m - $(mib "$size") ))"
  done
done
