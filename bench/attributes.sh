#!/usr/bin/env bash
# Whole-process benchmark of elements with many attributes: `kasysconfig
# check` of a unit file whose one group (without its key) carries N
# attributes, and `xmdx compile` of an element with N attributes, for N of
# 5,000, 40,000 and 300,000. The time should grow in proportion to N.
#   bench/attributes.sh [BUILD_DIR] [RUNS]      (defaults build/ and 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build}/bin"
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/measure.sh"

# attributes N: ' a0="x" a1="x" …'
attributes() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) printf " a%d=\"x\"", i }'; }

echo "| attributes | check | check peak | xmdx compile | compile peak |"
echo "|---|---|---|---|---|"
for n in 5000 40000 300000; do
  mkdir -p "$work/$n/基本配置"
  { printf '<units>\n<Group'; attributes "$n"; printf '>\n<Unit Name="m"/></Group>\n</units>\n'; } \
    > "$work/$n/基本配置/单位下拉菜单配置.xml"
  { printf '<材料'; attributes "$n"; printf '/>\n'; } > "$work/$n.xml"
  check=("$bin/kasysconfig" --config "$work/$n" check)
  compile=("$bin/xmdx" compile "$work/$n.xml" "$work/$n.xmdx")
  in_turns "$runs" check compile
  printf '| %s | %s s | %s MiB | %s s | %s MiB |\n' "$n" \
    "$(median_seconds "$work/check")" "$(median_peak_mib "$work/check")" \
    "$(median_seconds "$work/compile")" "$(median_peak_mib "$work/compile")"
done
