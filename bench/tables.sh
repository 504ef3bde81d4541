#!/usr/bin/env bash
# Whole-process benchmark of the XML tables: each query of kasysconfig (start,
# load the table it needs, answer, unload) side by side with a program that
# has pugixml load the same file, on generated tables of SIZE MB.
#   bench/tables.sh [SIZE_MB] [RUNS]      (defaults 10 and 3; build/ must be built)
# Prints, per query, the median wall time of each over RUNS runs after a
# warm-up (the two taking turns), their ratio, the ratio of a third program
# (pugixml, then reading the name and value of every attribute: the least a
# table made from the parse must do) to pugixml's, the peak memory of each
# and the ratio of the peaks, after the load average at the start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
size=${1:-10}
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/make_tables" "$work/config" "$size"
basic="$work/config/基本配置"
mkdir -p "$work/gbk"
sed 's/encoding="utf-8"/encoding="GBK"/' "$basic/单位下拉菜单配置.xml" |
  iconv -f UTF-8 -t GBK > "$work/gbk/单位下拉菜单配置.xml"
echo "基本配置=$work/gbk/" > "$work/gbk.paths"

source "$root/bench/measure.sh"

# compare LABEL "KASYSCONFIG ARGS" "BASELINE ARGS"
compare() {
  local label=$1 ours=$2 theirs=$3
  local -a project baseline reading
  read -r -a project <<< "$ours"
  read -r -a baseline <<< "$theirs"
  project=("$bin/kasysconfig" "${project[@]}")
  reading=("$bin/pugixml_load" --read "${baseline[@]}")
  [[ ${baseline[0]} == --gbk ]] && reading=("$bin/pugixml_load" --gbk --read "${baseline[@]:1}")
  baseline=("$bin/pugixml_load" "${baseline[@]}")
  in_turns "$runs" project baseline reading
  local a b r
  a=$(median_seconds "$work/project"); b=$(median_seconds "$work/baseline")
  r=$(median_seconds "$work/reading")
  local -a kib
  kib=("$(cut -d' ' -f2 "$work/project" | median)" "$(cut -d' ' -f2 "$work/baseline" | median)")
  printf '| %s | %s s | %s s | %s | %s | %s MiB | %s MiB | %s |\n' "$label" "$a" "$b" \
    "$(ratio "$a" "$b")" "$(ratio "$r" "$b")" "$(median_peak_mib "$work/project")" \
    "$(median_peak_mib "$work/baseline")" "$(ratio "${kib[0]}" "${kib[1]}")"
}

c="--config $work/config"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| query | project | pugixml | project / pugixml | pugixml reading every attribute / pugixml | project peak | pugixml peak | peak / pugixml's |"
echo "|---|---|---|---|---|---|---|---|"
compare "units 默认" "$c units 默认" "$basic/单位下拉菜单配置.xml"
compare "col-to-field 名称" "$c col-to-field 名称" "$basic/列名属性名对应配置.xml"
compare "path-get KEY" "$c path-get 钢筋0" "$basic/记忆路径配置.xml"
compare "default-lib 材料 --spec 土建" "$c default-lib 材料 --spec 土建" "$basic/默认资源库配置.xml"
compare "amount-unit 10m3" "$c amount-unit 10m3" "$basic/标准单位转换配置.xml"
compare "convert-unit 10M3米" "$c convert-unit 10M3米" "$basic/标准单位转换配置.xml"
compare "columns 分部分项 清单" "$c columns 分部分项 清单" \
  "$work/config/界面配置/标准配置/列配置/工程量.xml"
compare "find-order 材料" "$c find-order 材料 --project 建筑工程 --spec 土建" \
  "$basic/资源检索顺序配置.xml"
compare "std-code A1-0001" "$c std-code A1-0001" "$basic/标准定额编号前缀.xml"
compare "sort-item 主要材料表" "$c sort-item 主要材料表" "$basic/排序配置.xml"
compare "related LIB1 LIB2" "$c related LIB1 LIB2" "$basic/关联库规则配置.xml"
compare "summary-rule (two files)" "$c summary-rule 清单计价.分部分项工程量清单 钢筋7 分部分项" \
  "$work/config/二次汇总/资源二次汇总配置.xml $work/config/二次汇总/人工二次汇总配置.xml"
mapfile -t all_xml < <(find "$work/config" -name '*.xml' | sort)
compare "summary (all files)" "$c summary" "${all_xml[*]}"
compare "units 默认, GBK" "$c --paths $work/gbk.paths units 默认" "--gbk $work/gbk/单位下拉菜单配置.xml"
