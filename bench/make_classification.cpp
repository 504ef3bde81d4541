// Writes a generated classification document, as UTF-8 XML, for the
// whole-process benchmarks (`xmdx compile` makes its XMDX form):
//
//   make_classification OUT.xml ITEMS [--shape groups|bushy|deep|chain] [--one-id]
//
// ITEMS catalog items with all seven attributes under "Catalog", and a
// "Category" entry per item naming its ID. Shapes: `groups` (the default),
// items in groups of 100; `bushy`, a tree of ten children an item; `deep`,
// chains of 1,000 items, each the only child of the one before; `chain`, one
// chain of all ITEMS items (as deep as the catalog is large). With
// --one-id every item has the same classification ID and every entry but
// the first names an ID that the catalog does not hold: a finding at nearly
// every element for `kasysconfig check`.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Shape { kGroups, kBushy, kDeep, kChain };

constexpr std::uint64_t kGroupSize = 100;
constexpr std::uint64_t kFanOut = 10;
constexpr std::uint64_t kChainLength = 1000;

struct Options {
    std::string out;
    std::uint64_t items = 0;
    Shape shape = Shape::kGroups;
    bool oneId = false;
};

// The children of catalog item `item` (1-based; 0 is the "Catalog" element)
// in a catalog of `items` items of the shape: first child and count.
struct Children {
    std::uint64_t first;
    std::uint64_t count;
};

Children ChildrenOf(Shape shape, std::uint64_t item, std::uint64_t items) {
    const auto clamp = [items](std::uint64_t first, std::uint64_t count) {
        if (first > items)
            return Children{first, 0};
        return Children{first, std::min(count, items - first + 1)};
    };
    switch (shape) {
        case Shape::kBushy:
            return clamp(item * kFanOut + 1, kFanOut);
        case Shape::kDeep:
            if (item == 0)
                return Children{1, (items + kChainLength - 1) / kChainLength};
            return item % kChainLength == 0 ? Children{0, 0} : clamp(item + 1, 1);
        case Shape::kChain:
            return clamp(item + 1, 1);
        case Shape::kGroups:
            break;
    }
    if (item == 0)
        return Children{1, (items + kGroupSize - 1) / kGroupSize};
    return Children{0, 0};
}

// In `deep`, the root's children are the chains' heads; in `groups`, the
// root's children are group items whose rows come after all groups.
std::uint64_t RootChild(Shape shape, std::uint64_t index) {
    return shape == Shape::kDeep ? index * kChainLength + 1 : index + 1;
}

std::string Id(const Options& options, std::uint64_t item) {
    return std::to_string(1000000000 + (options.oneId ? 0 : item));
}

std::string ItemTag(const Options& options, std::uint64_t item, bool empty) {
    return "<分类 分类ID=\"" + Id(options, item) +
           "\" 名称=\"热轧带肋钢筋 HRB400\" 汇总名称=\"钢筋" + std::to_string(item % 997) +
           "\" 单位=\"t\" 单价=\"" + std::to_string(4000 + item % 1000) +
           ".50\" 换算单位=\"kg\" 换算系数=\"1000\"" + (empty ? "/>\n" : ">\n");
}

void WriteCatalog(std::ofstream& out, const Options& options) {
    out << "<Catalog 分类ID=\"\" 名称=\"全部材机\">\n";
    if (options.shape == Shape::kGroups) {
        const std::uint64_t groups = ChildrenOf(Shape::kGroups, 0, options.items).count;
        for (std::uint64_t group = 0; group < groups; ++group) {
            out << "<分类 分类ID=\"G" << group << "\" 名称=\"分组\">\n";
            const std::uint64_t last = std::min(options.items, (group + 1) * kGroupSize);
            for (std::uint64_t item = group * kGroupSize + 1; item <= last; ++item)
                out << ItemTag(options, item, true);
            out << "</分类>\n";
        }
    } else {
        // Pre-order with an explicit stack: (next child to write, children left).
        struct Open {
            std::uint64_t next;
            std::uint64_t left;
        };
        const Children top = ChildrenOf(options.shape, 0, options.items);
        std::vector<Open> open{{0, top.count}};
        std::vector<std::uint64_t> firsts{0};
        while (!open.empty()) {
            Open& level = open.back();
            if (level.left == 0) {
                open.pop_back();
                firsts.pop_back();
                if (!open.empty())
                    out << "</分类>\n";
                continue;
            }
            const std::uint64_t item = open.size() == 1 ? RootChild(options.shape, level.next)
                                                        : firsts.back() + level.next;
            ++level.next;
            --level.left;
            const Children children = ChildrenOf(options.shape, item, options.items);
            out << ItemTag(options, item, children.count == 0);
            if (children.count > 0) {
                open.push_back({0, children.count});
                firsts.push_back(children.first);
            }
        }
    }
    out << "</Catalog>\n";
}

void WriteCategory(std::ofstream& out, const Options& options) {
    out << "<Category>\n";
    for (std::uint64_t item = 1; item <= options.items; ++item)
        out << "<材机 编号=\"C" << item << "\" 分类ID=\"" << 1000000000 + item << "\"/>\n";
    out << "</Category>\n";
}

bool Parse(int argc, char** argv, Options& options) {
    if (argc < 3)
        return false;
    options.out = argv[1];
    options.items = std::strtoull(argv[2], nullptr, 10);
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--one-id") {
            options.oneId = true;
        } else if (arg == "--shape" && i + 1 < argc) {
            const std::string_view shape = argv[++i];
            options.shape = shape == "bushy"   ? Shape::kBushy
                            : shape == "deep"  ? Shape::kDeep
                            : shape == "chain" ? Shape::kChain
                                               : Shape::kGroups;
            if (shape != "bushy" && shape != "deep" && shape != "chain" && shape != "groups")
                return false;
        } else {
            return false;
        }
    }
    return options.items > 0 && options.items <= 100000000;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::cerr << "usage: make_classification OUT.xml ITEMS (1 to 100000000) "
                     "[--shape groups|bushy|deep|chain] [--one-id]\n";
        return 2;
    }
    std::ofstream out(options.out, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<材机分类>\n";
    WriteCatalog(out, options);
    WriteCategory(out, options);
    out << "</材机分类>\n";
    out.close();
    if (!out) {
        std::cerr << "make_classification: cannot write " << options.out << "\n";
        return 1;
    }
    return 0;
}
