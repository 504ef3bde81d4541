#!/usr/bin/env bash
# Every answer of kasysconfig on the generated tables, for comparing two builds
# byte for byte: the queries of bench/tables.sh and their neighbours, summary,
# check, and the remembered-path file that two path-sets rewrite.
#   bench/table_answers.sh OUT [SIZE_MB]   (default 10; build/ must be built)
# OUT gets each command, its exit status and its output; compare two with cmp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
out=$1
size=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/make_tables" "$work/config" "$size"
: > "$out"

# ask ARGS...   one query on the generated folder, its status and its output
ask() {
  local status=0
  printf '$ %s\n' "$*" >> "$out"
  (cd "$work" && "$bin/kasysconfig" --config config "$@") >> "$out" 2>&1 || status=$?
  printf '[exit %s]\n' "$status" >> "$out"
}

ask units 默认
ask units 水泥1
ask units
ask col-to-field 名称
ask col-to-field 水泥1 其他
ask field-to-col F0
ask field-to-col F7 其他
ask path-get 钢筋0
ask path-get 水泥1
ask default-lib 材料 --spec 土建
ask default-lib 材料 --spec 装饰
ask amount-unit 10m3
ask amount-unit 水泥1
ask convert-unit 10M3米
ask convert-unit "水泥1 N5 米"
ask columns 分部分项 清单
ask find-order 材料 --project 建筑工程 --spec 土建
ask std-code A1-0001
ask std-code 水泥1
ask sort-item 主要材料表
ask sort-item 水泥1
ask resource-order
ask related LIB1 LIB2
ask related LIB1 LIB9
ask related 水泥1 砂石2
ask summary-rule 清单计价.分部分项工程量清单 钢筋7 分部分项
ask labor-root
ask summary
ask check
ask path-set 钢筋0 'D:\新路径'
ask path-set 新名字 'E:\另一个'
printf '$ remembered-path file after two path-sets\n' >> "$out"
cat "$work/config/基本配置/记忆路径配置.xml" >> "$out"
