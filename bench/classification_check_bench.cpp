// `kasysconfig check` on the classification against the classification's own
// load, on generated documents of 10,000 and 1,000,000 items with as many
// category entries: the load that gathers reports, the extra walk that finds
// the dump positions of its findings, and the heap that each keeps.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxDumpLines.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bench/ClassificationDocument.h"
#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "classification/ClassificationReports.h"
#include "loading/Diagnostics.h"
#include "loading/GbkNames.h"

namespace {

namespace names = kasys::loading;
using kasys::loading::XmdxPlace;

// Counts the reports and keeps the records of the first thousand, as the
// check's report lists the first thousand problems of a file.
class PlaceSink : public kasys::loading::DiagnosticSink {
public:
    void OpenFile(const CString&) override {}
    void Report(kasys::loading::Severity, const kasys::loading::Subject& at,
                const kasys::loading::Subject&,
                kasys::loading::FunctionRef<kasys::loading::Message()> message) override {
        ++count;
        if (records.size() < 1000) {
            benchmark::DoNotOptimize(message().text.size());
            records.push_back(std::get<XmdxPlace>(at).record);
        }
    }

    std::size_t count = 0;
    std::vector<std::uint64_t> records;
};

const std::vector<std::uint8_t>& Document(std::int64_t count, bool oneId = false) {
    static std::map<std::pair<std::int64_t, bool>, std::vector<std::uint8_t>> documents;
    auto& bytes = documents[{count, oneId}];
    if (bytes.empty())
        bytes = kasys::bench::GenerateClassification(static_cast<std::uint32_t>(count), oneId);
    return bytes;
}

// What the classification's load builds from the document; with `sink`, the
// load gathers what it cannot use and reports it.
struct Loaded {
    std::unique_ptr<CRCJCatalogConfig> catalog = std::make_unique<CRCJCatalogConfig>();
    std::unique_ptr<CRCJCategoryConfig> category = std::make_unique<CRCJCategoryConfig>();
};

std::unique_ptr<Loaded> Load(loom::access::IRandomReadStream& stream,
                             kasys::loading::DiagnosticSink* sink = nullptr) {
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);
    std::optional<ClassificationReports> reports;
    if (sink)
        reports.emplace(kasys::loading::Reporter(sink));
    ClassificationReports* const gathered = reports ? &*reports : nullptr;
    auto loaded = std::make_unique<Loaded>();
    loaded->catalog->Load(root.FindChildElement(names::kCatalogElement).Detach(), gathered);
    loaded->category->Load(root.FindChildElement(names::kCategoryElement).Detach(), gathered,
                           loaded->catalog.get());
    if (gathered)
        gathered->Report(*loaded->catalog->Tree(), root);
    return loaded;
}

// The dump position of the last category entry: a walk over every element.
int LastEntryLine(loom::access::IRandomReadStream& stream, std::uint32_t count) {
    loom::access::CXmdxDocumentReader document(&stream);
    const loom::access::CXmdxElementView root =
        *loom::access::CXmdxElmReader(document).Get()->GetView();
    const std::uint64_t last =
        root.Child(root.FindChild(names::kCategoryElement)).Child(count - 1).Offset();
    return loom::access::CXmdxDumpLines(document, {last}).Of(last).line;
}

// Heap that the result of `work` keeps, the document it was read from gone:
// the loaded tables, or the check's table of classification IDs (its table of
// codes lives only while the category is read).
template <class Work>
double HeapOf(Work work) {
    malloc_trim(0);
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;  // small blocks and mapped ones
    };
    const std::size_t before = inUse();
    const auto result = work();
    const std::size_t after = inUse();
    benchmark::DoNotOptimize(&result);
    return static_cast<double>(after - before);
}

void Counters(benchmark::State& state, double heap, bool oneId = false) {
    const double file = static_cast<double>(Document(state.range(0), oneId).size());
    state.counters["xmdx_bytes"] = file;
    state.counters["heap_per_xmdx_byte"] = heap / file;
}

void BM_ClassificationLoad(benchmark::State& state) {
    loom::access::CXmdxMemoryReadStream stream(Document(state.range(0)));
    for (auto _ : state) {
        auto loaded = Load(stream);
        benchmark::DoNotOptimize(loaded.get());
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    Counters(state, HeapOf([&] { return Load(stream); }));
}

// The load with a sink that gathers its reports; like the load, its
// destruction is not timed.
void BM_ClassificationCheck(benchmark::State& state) {
    loom::access::CXmdxMemoryReadStream stream(Document(state.range(0)));
    for (auto _ : state) {
        PlaceSink sink;
        auto loaded = Load(stream, &sink);
        benchmark::DoNotOptimize(sink.count);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    Counters(state, 0);
}

void BM_CheckPositions(benchmark::State& state) {
    loom::access::CXmdxMemoryReadStream stream(Document(state.range(0)));
    const auto count = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(LastEntryLine(stream, count));
    Counters(state, 0);
}

// Every item but the first repeats the first's ID, and every category entry
// but the first names an ID that the catalog does not hold: a finding at
// nearly every element, and the positions of the first thousand.
std::size_t CheckWithPositions(loom::access::IRandomReadStream& stream) {
    PlaceSink sink;
    Load(stream, &sink);
    loom::access::CXmdxDocumentReader document(&stream);
    const loom::access::CXmdxDumpLines positions(document, sink.records);
    return sink.count;
}

void BM_CheckEveryItemRepeated(benchmark::State& state) {
    loom::access::CXmdxMemoryReadStream stream(Document(state.range(0), true));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckWithPositions(stream));
    Counters(state, 0, true);
}

constexpr std::int64_t kSmall = 10000;
constexpr std::int64_t kLarge = 1000000;

BENCHMARK(BM_ClassificationLoad)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassificationCheck)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckPositions)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckEveryItemRepeated)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

}  // namespace
