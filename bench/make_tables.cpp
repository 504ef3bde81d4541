// Writes a configuration folder of generated XML tables for whole-process
// benchmarks, each about SIZE megabytes of short Chinese names and values as
// the real files have:
//
//   make_tables DIR [SIZE]       (SIZE in MB, default 10)
//
// DIR gets every XML file of the path table's defaults (基本配置/…,
// 界面配置/…, 二次汇总/…); the first key of each table is the one that
// bench/tables.sh asks for.

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Short names: a Chinese word and a number, "材料12", cycling through words.
std::string Name(std::size_t index) {
    static const char* const kWords[] = {"钢筋", "水泥", "砂石", "木材", "玻璃", "油漆",
                                         "电缆", "管材", "砖瓦", "涂料", "石材", "铝材"};
    return std::string(kWords[index % std::size(kWords)]) + std::to_string(index);
}

// Writes `root` around rows until the file reaches `bytes`: `head`, then
// row(0), row(1)…, then `tail`.
void WriteTable(const fs::path& file, const std::string& root, std::size_t bytes,
                const std::function<std::string(std::size_t)>& row, const std::string& head = "",
                const std::string& tail = "") {
    fs::create_directories(file.parent_path());
    std::string text = std::string(kDeclaration) + "<" + root + ">\n" + head;
    for (std::size_t i = 0; text.size() < bytes; ++i)
        text += row(i);
    text += tail + "</" + root + ">\n";
    std::ofstream(file, std::ios::binary) << text;
}

// Groups of `per` rows: group i is keyed key(i) and holds row(i * per) on.
std::function<std::string(std::size_t)> Grouped(
    const std::string& group, const std::string& keyAttr, std::size_t per,
    const std::function<std::string(std::size_t)>& key,
    const std::function<std::string(std::size_t)>& row) {
    return [=](std::size_t i) {
        std::string text = "  <" + group + " " + keyAttr + "=\"" + key(i) + "\">\n";
        for (std::size_t r = 0; r < per; ++r)
            text += "    " + row(i * per + r);
        return text + "  </" + group + ">\n";
    };
}

// Key i, the first one being `first`: the one the benchmark's query asks for.
std::function<std::string(std::size_t)> FirstIs(const std::string& first) {
    return [first](std::size_t i) { return i == 0 ? first : Name(i); };
}

void WriteAll(const fs::path& dir, std::size_t bytes) {
    const fs::path basic = dir / "基本配置";
    WriteTable(basic / "单位下拉菜单配置.xml", "单位下拉菜单配置", bytes,
               Grouped("Group", "Name", 50, FirstIs("默认"),
                       [](std::size_t i) { return "<Unit Name=\"" + Name(i) + "\"/>\n"; }));
    WriteTable(basic / "列名属性名对应配置.xml", "列名属性名对应配置", bytes,
               Grouped("ColType", "Type", 50, FirstIs("其他"), [](std::size_t i) {
                   return "<Col Col=\"" + FirstIs("名称")(i) + "\" Field=\"F" + std::to_string(i) +
                          "\"/>\n";
               }));
    WriteTable(basic / "记忆路径配置.xml", "root", bytes, [](std::size_t i) {
        return "  <Item Name=\"" + Name(i) + "\" Value=\"D:\\造价\\" + Name(i) + "\"/>\n";
    });
    WriteTable(basic / "默认资源库配置.xml", "默认资源库配置", bytes,
               Grouped("Res", "Type", 7, FirstIs("材料"), [](std::size_t i) {
                   static const char* const kSpecs[] = {"土建", "装饰", "给排水", "电气",
                                                        "暖通", "市政", "园林"};
                   return "<Lib Key=\"" + std::string(kSpecs[i % 7]) + "\" ResLib=\"" + Name(i) +
                          "\"/>\n";
               }));
    WriteTable(
        basic / "标准单位转换配置.xml", "标准单位转换配置", bytes,
        [](std::size_t i) {
            return "    <Unit oldUnitName=\"" + FirstIs("10M3")(i) + "\" newUnitName=\"N" +
                   std::to_string(i) + "\"/>\n";
        },
        "  <ConvertSet><Unit oldUnitName=\"米\" newUnitName=\"m\"/></ConvertSet>\n"
        "  <AmountLevelSet>\n",
        "  </AmountLevelSet>\n");
    WriteTable(dir / "界面配置/标准配置/列配置/工程量.xml", "列配置", bytes,
               Grouped("类", "类型", 50, FirstIs("分部分项"),
                       [](std::size_t i) {
                           return "<项 关键字=\"" + FirstIs("清单")(i) + "\" 列配置=\"A;B;C\"/>\n";
                       }),
               "<ShowConfig>\n", "</ShowConfig>\n");
    WriteTable(basic / "资源检索顺序配置.xml", "资源检索顺序配置", bytes,
               Grouped("资源类型", "Type", 1, FirstIs("材料"), [](std::size_t i) {
                   return "<专业 Name=\"" + FirstIs("土建")(i) +
                          "\"><库 Name=\"甲\"/><库 Name=\"乙\"/></专业>\n";
               }));
    WriteTable(basic / "标准定额编号前缀.xml", "标准定额编号前缀", bytes,
               [](std::size_t i) { return "  <前缀 Name=\"" + FirstIs("A1")(i) + "\"/>\n"; });
    WriteTable(
        basic / "排序配置.xml", "排序配置", bytes,
        [](std::size_t i) {
            return "    <规则 关键字=\"" + FirstIs("主要材料表")(i) +
                   "\" 材料=\"钢材;水泥;木材\" 定额=\"A;B\" 清单=\"甲;乙;丙\"/>\n";
        },
        "  <ResourceOrder order=\"人工;材料;机械\"/>\n  <SortOrder>\n", "  </SortOrder>\n");
    WriteTable(basic / "关联库规则配置.xml", "关联库规则配置", bytes, [](std::size_t i) {
        return "  <规则 ResLib=\"" + FirstIs("LIB1")(i) + "\" DesLib=\"LIB2;LIB3;" + Name(i + 1) +
               "\"/>\n";
    });
    WriteTable(
        dir / "二次汇总/资源二次汇总配置.xml", "资源二次汇总配置", bytes,
        [](std::size_t i) {
            return "    <规则 源页面结构=\"" + FirstIs("分部分项工程量清单")(i) +
                   "\" 源计算模块=\"分部分项\" 目标模块=\"措施项目\" 目标名称=\"" + Name(i) +
                   "\" 变量=\"" + Name(i + 7) + "\"/>\n";
        },
        "  <模板 模板类型=\"清单计价\">\n", "  </模板>\n");
    WriteTable(dir / "二次汇总/人工二次汇总配置.xml", "人工二次汇总配置", bytes / 10,
               [](std::size_t i) { return "  <工种 名称=\"" + Name(i) + "\"/>\n"; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_tables DIR [SIZE_MB]\n";
        return 2;
    }
    const long megabytes = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 10;
    if (megabytes <= 0 || megabytes > 10000) {
        std::cerr << "make_tables: SIZE_MB must be between 1 and 10000\n";
        return 2;
    }
    WriteAll(argv[1], static_cast<std::size_t>(megabytes) * 1000 * 1000);
    return 0;
}
