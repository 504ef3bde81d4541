// The classification catalog on generated catalogs of 10,000 and 1,000,000
// items: loading it from XMDX against parsing the same document as XML with
// pugixml, the indexed searches against the plain pre-order walk, and the
// memory of the loaded catalog against the size of the XMDX file. On a whole
// classification (catalog and a category entry per item): the load of the
// category table, and the load and the destruction of the whole.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxFileDataReadStream.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ClassificationDocument.h"
#include "bench/ClassificationLoad.h"
#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "loading/GbkNames.h"

namespace {

namespace names = kasys::loading;

// A complete ten-way tree of `count` items under the catalog, numbered
// breadth-first: the children of item k are 10k+1 .. 10k+10.
struct GeneratedCatalog {
    std::vector<std::uint8_t> xmdx;
    std::string xml;
    std::u16string lastId;  // the last item in pre-order
    std::u16string lastSummary;
    std::u16string lastUnit;
};

const char16_t* const kUnits[] = {u"t", u"kg", u"m3", u"m2", u"台班", u"工日"};
const char* const kUnitsUtf8[] = {"t", "kg", "m3", "m2", "台班", "工日"};

std::u16string Ascii(const std::string& text) {
    return {text.begin(), text.end()};
}

GeneratedCatalog Generate(std::uint32_t count) {
    GeneratedCatalog generated;
    loom::access::CXmdxWriter writer;
    auto childCount = [count](std::uint64_t k) {
        const std::uint64_t first = 10 * k + 1;
        if (first > count)
            return std::uint32_t{0};
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(10, count - first + 1));
    };
    writer.BeginElement("材机分类", 1);
    generated.xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<材机分类>";
    struct Open {
        std::uint64_t item;
        std::uint32_t next;
    };
    std::vector<Open> open{{0, 0}};
    auto writeItem = [&](std::uint64_t k) {
        const std::string id = std::to_string(1000000000 + k);
        const std::string group = std::to_string(k % 997);
        const std::u16string name = u"热轧带肋钢筋 HRB400 规格" + Ascii(id);
        const std::u16string summary = u"钢筋" + Ascii(group);
        const std::u16string price = Ascii(std::to_string(4000 + k % 1000) + ".50");
        const std::size_t unit = k % std::size(kUnits);
        writer.BeginElement(k == 0 ? names::kCatalogElement : "分类", childCount(k));
        writer.AddAttribute(names::kClassifyIdAttr, Ascii(id));
        writer.AddAttribute(names::kNameAttr, name);
        writer.AddAttribute(names::kSummaryNameAttr, summary);
        writer.AddAttribute(names::kUnitAttr, kUnits[unit]);
        writer.AddAttribute(names::kPriceAttr, price);
        writer.AddAttribute(names::kConvertUnitAttr, u"kg");
        writer.AddAttribute(names::kConvertFactorAttr, u"1000");
        generated.xml +=
            std::string(k == 0 ? "<Catalog" : "<分类") + " 分类ID=\"" + id +
            "\" 名称=\"热轧带肋钢筋 HRB400 规格" + id + "\" 汇总名称=\"钢筋" + group +
            "\" 单位=\"" + kUnitsUtf8[unit] + "\" 单价=\"" + std::to_string(4000 + k % 1000) +
            ".50\" 换算单位=\"kg\" 换算系数=\"1000\"" + (childCount(k) == 0 ? "/>" : ">");
        generated.lastId = Ascii(id);
        generated.lastSummary = summary;
        generated.lastUnit = kUnits[unit];
    };
    writeItem(0);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == childCount(top.item)) {
            if (childCount(top.item) > 0)
                generated.xml += top.item == 0 ? "</Catalog>" : "</分类>";
            writer.EndElement();
            open.pop_back();
            continue;
        }
        const std::uint64_t child = 10 * top.item + 1 + top.next++;
        writeItem(child);
        open.push_back({child, 0});
    }
    writer.EndElement();
    generated.xml += "</材机分类>\n";
    generated.xmdx = writer.Finish();
    return generated;
}

const GeneratedCatalog& Catalog(std::int64_t count) {
    static std::map<std::int64_t, GeneratedCatalog> cache;
    auto found = cache.find(count);
    if (found == cache.end()) {
        found = cache.emplace(count, Generate(static_cast<std::uint32_t>(count))).first;
    }
    return found->second;
}

// Freed memory stays with the process (no trimming, no separate mappings for
// large blocks), and every load or parse runs once before it is timed: the
// timings compare the work of loading and parsing, not the kernel handing
// out fresh pages, which depends on what ran before.
const bool kKeepFreedMemory = [] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    return true;
}();

// The stream stands for the open file: the document reader copies its bytes
// once, as it reads a file once.
std::unique_ptr<CRCJCatalogConfig> LoadCatalog(loom::access::IRandomReadStream& stream) {
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);
    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(root.FindChildElement(names::kCatalogElement).Detach());
    return catalog;
}

// The search as a plain walk: every descendant in pre-order until the first match.
IRcjCatalogItemCfg* WalkFirst(IRcjCatalogItemCfg* from,
                              const std::function<bool(IRcjCatalogItemCfg&)>& matches) {
    std::vector<IRcjCatalogItemCfg*> pending;
    for (int i = from->GetChildCount(); i-- > 0;)
        pending.push_back(from->GetChild(i));
    while (!pending.empty()) {
        IRcjCatalogItemCfg* item = pending.back();
        pending.pop_back();
        if (matches(*item))
            return item;
        for (int i = item->GetChildCount(); i-- > 0;)
            pending.push_back(item->GetChild(i));
    }
    return nullptr;
}

void SizeCounters(benchmark::State& state, const GeneratedCatalog& generated) {
    state.counters["xmdx_bytes"] = static_cast<double>(generated.xmdx.size());
    state.counters["xml_bytes"] = static_cast<double>(generated.xml.size());
}

void BM_XmdxCatalogLoad(benchmark::State& state) {
    const GeneratedCatalog& generated = Catalog(state.range(0));
    loom::access::CXmdxMemoryReadStream stream(generated.xmdx);
    LoadCatalog(stream);
    for (auto _ : state) {
        auto catalog = LoadCatalog(stream);
        benchmark::DoNotOptimize(catalog.get());
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    SizeCounters(state, generated);
}

// The generated document in a file (in the page cache after the first read),
// removed when the run ends.
class XmdxFile {
public:
    explicit XmdxFile(const std::vector<std::uint8_t>& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("classification_bench_" + std::to_string(getpid()) + ".xmdx")) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~XmdxFile() { std::filesystem::remove(path_); }
    XmdxFile(const XmdxFile&) = delete;
    XmdxFile& operator=(const XmdxFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The load as the structure configuration does it: open, read through a file
// stream, close.
std::unique_ptr<CRCJCatalogConfig> LoadCatalogFile(const std::filesystem::path& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    std::unique_ptr<CRCJCatalogConfig> catalog;
    {
        loom::access::CFileDataReadStream stream(
            reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
        catalog = LoadCatalog(stream);
    }
    close(descriptor);
    return catalog;
}

void BM_XmdxCatalogLoadFromFile(benchmark::State& state) {
    const GeneratedCatalog& generated = Catalog(state.range(0));
    const XmdxFile file(generated.xmdx);
    if (!LoadCatalogFile(file.Path())) {
        state.SkipWithError("the generated file cannot be opened");
        return;
    }
    for (auto _ : state) {
        auto catalog = LoadCatalogFile(file.Path());
        benchmark::DoNotOptimize(catalog.get());
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    SizeCounters(state, generated);
}

// Every element and attribute visited, values decoded: the document-level
// work that corresponds to a DOM parse. Gives the number of code units read.
std::size_t WalkDocument(loom::access::IRandomReadStream& stream) {
    loom::access::CXmdxDocumentReader document(&stream);
    struct Level {
        explicit Level(loom::access::IXmdxElementReader* e) : reader(e), find(reader) {}
        loom::access::CXmdxElmReader reader;
        loom::access::CXmdxElmFind find;
    };
    std::vector<std::unique_ptr<Level>> open;
    open.push_back(std::make_unique<Level>(document.CreateRootReader()));
    std::size_t units = 0;
    while (!open.empty()) {
        Level& top = *open.back();
        if (!top.find.FindNext()) {
            open.pop_back();
            continue;
        }
        open.push_back(std::make_unique<Level>(top.find->Detach()));
        open.back()->reader.Get()->ForEachAttr(
            [&units](std::string_view, const CString& value) { units += value.GetLength(); });
    }
    return units;
}

void BM_XmdxDocumentWalk(benchmark::State& state) {
    const GeneratedCatalog& generated = Catalog(state.range(0));
    loom::access::CXmdxMemoryReadStream stream(generated.xmdx);
    WalkDocument(stream);
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkDocument(stream));
    SizeCounters(state, generated);
}

void BM_PugixmlParse(benchmark::State& state) {
    const GeneratedCatalog& generated = Catalog(state.range(0));
    pugi::xml_document().load_buffer(generated.xml.data(), generated.xml.size());
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(generated.xml.data(), generated.xml.size()));
    }
    SizeCounters(state, generated);
}

void BM_LoadedCatalogMemory(benchmark::State& state) {
    const GeneratedCatalog& generated = Catalog(state.range(0));
    loom::access::CXmdxMemoryReadStream stream(generated.xmdx);
    double bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        auto catalog = LoadCatalog(stream);
        bytes = static_cast<double>(mallinfo2().uordblks - before);
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    state.counters["catalog_bytes"] = bytes;
    state.counters["catalog_per_xmdx_byte"] = bytes / static_cast<double>(generated.xmdx.size());
    SizeCounters(state, generated);
}

const std::vector<std::uint8_t>& Classification(std::int64_t count) {
    static std::map<std::int64_t, std::vector<std::uint8_t>> cache;
    auto found = cache.find(count);
    if (found == cache.end()) {
        const auto items = static_cast<std::uint32_t>(count);
        found = cache.emplace(count, kasys::bench::GenerateClassification(items, false)).first;
    }
    return found->second;
}

std::unique_ptr<CRCJCategoryConfig> LoadCategory(loom::access::IRandomReadStream& stream) {
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);
    auto category = std::make_unique<CRCJCategoryConfig>();
    category->Load(root.FindChildElement(names::kCategoryElement).Detach());
    return category;
}

// Times `load` of the document in memory; what it returns is destroyed
// outside the timing.
template <class Load>
void TimeLoad(benchmark::State& state, Load load) {
    loom::access::CXmdxMemoryReadStream stream(Classification(state.range(0)));
    load(stream);
    for (auto _ : state) {
        auto loaded = load(stream);
        benchmark::DoNotOptimize(loaded.get());
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}

void BM_CategoryLoad(benchmark::State& state) {
    TimeLoad(state, LoadCategory);
}

void BM_ClassificationLoad(benchmark::State& state) {
    TimeLoad(state, kasys::bench::LoadClassification);
}

// The destruction of a loaded classification alone.
void BM_ClassificationUnload(benchmark::State& state) {
    loom::access::CXmdxMemoryReadStream stream(Classification(state.range(0)));
    kasys::bench::LoadClassification(stream);
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = kasys::bench::LoadClassification(stream);
        state.ResumeTiming();
        loaded.reset();
    }
}

class SearchFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State& state) override {
        generated_ = &Catalog(state.range(0));
        if (!catalog_ || loadedFor_ != state.range(0)) {
            loom::access::CXmdxMemoryReadStream stream(generated_->xmdx);
            catalog_ = LoadCatalog(stream);
            loadedFor_ = state.range(0);
        }
    }

protected:
    const GeneratedCatalog* generated_ = nullptr;
    static std::unique_ptr<CRCJCatalogConfig> catalog_;
    static std::int64_t loadedFor_;
};
std::unique_ptr<CRCJCatalogConfig> SearchFixture::catalog_;
std::int64_t SearchFixture::loadedFor_ = 0;

// The last item in pre-order: the walk visits every item to reach it.
BENCHMARK_DEFINE_F(SearchFixture, FindIdIndexed)(benchmark::State& state) {
    const CString id = generated_->lastId;
    for (auto _ : state) {
        IRcjCatalogItemCfg* item = nullptr;
        benchmark::DoNotOptimize(catalog_->FindItemByClassifyID(&item, id));
        benchmark::DoNotOptimize(item);
    }
}

BENCHMARK_DEFINE_F(SearchFixture, FindIdWalk)(benchmark::State& state) {
    const CString id = generated_->lastId;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WalkFirst(catalog_->GetRootItem(), [&](IRcjCatalogItemCfg& item) {
            return item.GetClassifyID() == id;
        }));
    }
}

BENCHMARK_DEFINE_F(SearchFixture, FindSummaryIndexed)(benchmark::State& state) {
    // From an inner item: the first child of the root, whose subtree holds a
    // tenth of the catalog; a summary name and unit that match nothing there.
    IRcjCatalogItemCfg* from = catalog_->GetRootItem()->GetChild(0);
    const CString summary = u"钢筋-none";
    const CString unit = u"t";
    for (auto _ : state) {
        IRcjCatalogItemCfg* item = nullptr;
        benchmark::DoNotOptimize(from->FindItemBySummary(&item, summary, unit));
    }
}

BENCHMARK_DEFINE_F(SearchFixture, FindSummaryWalk)(benchmark::State& state) {
    IRcjCatalogItemCfg* from = catalog_->GetRootItem()->GetChild(0);
    const CString summary = u"钢筋-none";
    const CString unit = u"t";
    for (auto _ : state) {
        benchmark::DoNotOptimize(WalkFirst(from, [&](IRcjCatalogItemCfg& item) {
            return item.GetSummaryName() == summary && item.GetUnit() == unit;
        }));
    }
}

constexpr std::int64_t kSmall = 10'000;
constexpr std::int64_t kLarge = 1'000'000;

BENCHMARK(BM_XmdxCatalogLoad)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmdxCatalogLoadFromFile)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmdxDocumentWalk)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadedCatalogMemory)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryLoad)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassificationLoad)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
// A load (untimed) before every destruction: a few iterations suffice.
BENCHMARK(BM_ClassificationUnload)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SearchFixture, FindIdIndexed)->Arg(kSmall)->Arg(kLarge);
BENCHMARK_REGISTER_F(SearchFixture, FindIdWalk)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_REGISTER_F(SearchFixture, FindSummaryIndexed)->Arg(kSmall)->Arg(kLarge);
BENCHMARK_REGISTER_F(SearchFixture, FindSummaryWalk)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
