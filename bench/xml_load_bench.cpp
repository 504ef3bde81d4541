// Loading XML documents through the base library against pugixml's own
// load_file, and walking very long child lists. See docs/benchmarks.md.

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "loom/access/XmlDocument.h"

namespace {

using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::CXmlElements;

// Target size in bytes of the UTF-8 text. The GBK file comes out smaller, since a Chinese
// character takes two bytes there instead of three.
constexpr std::size_t kFileSize = 10 * 1024 * 1024;

// A resource library as a cost-estimation configuration holds it: one element
// per resource with Chinese attribute names and values, and a note as text.
std::string ConfigurationText(std::size_t size) {
    static const char* const kNames[] = {
        "C30商品混凝土", "HRB400螺纹钢筋", "M7.5水泥砂浆",        "综合工日",
        "复合木模板",    "钢管脚手架",     "挖掘机（斗容量1m3）", "中粗砂"};
    static const char* const kUnits[] = {"m3", "t", "工日", "台班", "m2", "kg"};
    static const char* const kTypes[] = {"人工", "材料", "机械", "主材"};
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<资源库 名称=\"建筑工程消耗量定额\">\n";
    // A fixed seed lets one build write the same text on each run, so its timings can be compared
    // from run to run.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    // The size is checked before each row, so the text passes `size` by at most one row and the
    // closing tag. Code 1 gives number 10000001, which keeps the numbers eight digits wide.
    for (int code = 1; text.size() < size; ++code) {
        const char* name = kNames[next() % 8];
        const char* unit = kUnits[next() % 6];
        // Prices run from 0 to 999.99 and print with six decimals: a draw of 12345 becomes
        // "123.450000".
        text += "  <资源 编号=\"" + std::to_string(10000000 + code) + "\" 名称=\"" + name +
                "\" 单位=\"" + unit + "\" 单价=\"" + std::to_string(next() % 100000 / 100.0) +
                "\" 类型=\"" + kTypes[next() % 4] + "\">\n    <说明>" + name + "，按" + unit +
                "计量，含损耗</说明>\n  </资源>\n";
    }
    return text + "</资源库>\n";
}

std::string ToGbk(const std::string& utf8) {
    iconv_t converter = iconv_open("GBK", "UTF-8");
    // The input's size is room enough: ASCII takes one byte in both encodings, and a GBK character
    // takes two bytes where UTF-8 needs at least two.
    std::string out(utf8.size(), '\0');
    // iconv asks for a non-const pointer, though it only reads the input.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* cursor = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(converter, &in, &inLeft, &cursor, &outLeft);
    iconv_close(converter);
    // Tested after the converter is closed, so the throw does not leak it. Text with a character
    // that GBK lacks can end here.
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv to GBK failed");
    // iconv has counted `outLeft` down to the unused bytes. For "米", three bytes come in and two
    // go out, so one is left and the string is cut to two.
    out.resize(out.size() - outLeft);
    return out;
}

// The two files, written once into a temporary folder that goes at exit.
class Files {
public:
    static const Files& Get() {
        // Made by the first benchmark that asks, then shared by the others; the destructor removes
        // the folder at normal exit.
        static const Files files;
        return files;
    }
    std::string utf8;
    std::string gbk;

private:
    Files() {
        // mkdtemp needs the six X at the end and overwrites them in place, hence a string of its
        // own that can be changed.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "xml-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        const std::string text = ConfigurationText(kFileSize);
        std::string gbkText = text;
        // The declaration has to name the encoding of the bytes that follow. The first "UTF-8" in
        // the text is the one in the declaration.
        gbkText.replace(gbkText.find("UTF-8"), 5, "GBK");
        utf8 = Write("资源库.xml", text);
        gbk = Write("资源库-gbk.xml", ToGbk(gbkText));
    }
    ~Files() {
        // The overload with an error code reports a failed removal without throwing, as an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder_ / name).string();
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the path is handed on.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

    std::filesystem::path folder_;
};

std::int64_t FileBytes(const std::string& path) {
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

void LoomLoad(benchmark::State& state, const std::string& path) {
    // Converted ahead of the loop to keep it out of the timing.
    const CString widePath = CString::FromUtf8(path);
    for (auto _ : state) {
        // Made and destroyed inside the loop, so the time covers freeing the document as well as
        // loading it; PugiLoad does the same, which keeps the two comparable.
        CXmlDocument document;
        if (!document.LoadFile(widePath, loom::access::DOC_FORMAT_AUTO)) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(document.GetElementRoot());
    }
    // Lets the library print bytes per second, counted by the size on disk and not by the decoded
    // text.
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

void PugiLoad(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str()))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(document.document_element());
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(path));
}

// Files::Get() runs before LoomLoad enters its timed loop, so writing the files is never measured,
// whichever benchmark comes first.
void BM_LoomLoadUtf8(benchmark::State& state) {
    LoomLoad(state, Files::Get().utf8);
}
void BM_PugiLoadUtf8(benchmark::State& state) {
    PugiLoad(state, Files::Get().utf8);
}
void BM_LoomLoadGbk(benchmark::State& state) {
    LoomLoad(state, Files::Get().gbk);
}
// pugixml cannot decode GBK; it reads the bytes as if they were UTF-8.
void BM_PugiLoadGbkBytes(benchmark::State& state) {
    PugiLoad(state, Files::Get().gbk);
}

BENCHMARK(BM_PugiLoadUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoomLoadUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiLoadGbkBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoomLoadGbk)->Unit(benchmark::kMillisecond);

// The children are equal, empty and without white space between them, so the length of the list is
// the only thing that varies.
std::string FlatList(std::int64_t children) {
    std::string text = "<单位配置>";
    for (std::int64_t i = 0; i < children; ++i)
        text += "<单位 名称=\"m3\"/>";
    return text + "</单位配置>";
}

// Walks every child once through GetChildElements/GetAt.
std::size_t Walk(CXmlElement* root) {
    CXmlElements* children = root->GetChildElements(1);
    std::size_t seen = 0;
    for (unsigned i = 0; i < children->GetCount(); ++i) {
        CXmlElement* child = children->GetAt(i);
        benchmark::DoNotOptimize(child);
        // Counting the handles makes the result depend on each GetAt.
        seen += child != nullptr;
    }
    return seen;
}

// The first walk of a freshly loaded document: the child list and its handles
// are made on the way.
void BM_FirstWalkOfChildren(benchmark::State& state) {
    const std::string text = FlatList(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a new document, because one already walked has its child list.
        // Loading it happens while the clock is stopped.
        auto document = std::make_unique<CXmlDocument>();
        document->LoadBuffer(text.data(), text.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(Walk(document->GetElementRoot()));
        state.PauseTiming();
        // Destroyed by hand while timing is paused; leaving it to the end of the scope would add
        // the freeing to the walk.
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Later walks: the list is there, GetAt is an index.
void BM_LaterWalkOfChildren(benchmark::State& state) {
    const std::string text = FlatList(state.range(0));
    CXmlDocument document;
    document.LoadBuffer(text.data(), text.size());
    // An untimed walk makes the list, so that the loop measures only the later ones.
    Walk(document.GetElementRoot());
    for (auto _ : state)
        benchmark::DoNotOptimize(Walk(document.GetElementRoot()));
    state.SetComplexityN(state.range(0));
}

// Runs 25000, the powers of two from 32768 to 131072, and 200000 children. The times are fitted to
// a straight line, and a walk whose cost per child grows with the list shows up as a large fitting
// error.
BENCHMARK(BM_FirstWalkOfChildren)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LaterWalkOfChildren)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
