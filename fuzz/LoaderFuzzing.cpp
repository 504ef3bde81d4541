#include "fuzz/LoaderFuzzing.h"

#include <stdlib.h>

#include <loom/Exception.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>
#include <sysconfig/BaseSysPathConfig.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>
#include <variant>

namespace kasys::fuzz {
namespace {

// The empty text and this many pieces of the input, each cut to a length
// that keeps the queries over pairs of texts cheap.
constexpr std::size_t kQuotedPieces = 7;
constexpr std::size_t kPieceBytes = 256;

// A configuration root of the process's own below the temporary folder, with
// the base configuration service's path table over it; removed at exit.
class ConfigRoot {
public:
    ConfigRoot() : folder_(MakeFolder()), table_(CString::FromUtf8(folder_.string())) {}
    ~ConfigRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ConfigRoot(const ConfigRoot&) = delete;
    ConfigRoot& operator=(const ConfigRoot&) = delete;

    static ConfigRoot& OfProcess() {
        static ConfigRoot root;
        return root;
    }

    loading::ConfigPaths Paths() { return loading::ConfigPaths::Of(table_); }

    // Where the path table puts the files of `target`, looked up (and their
    // folders made) once a target.
    const std::vector<std::filesystem::path>& FilesOf(const LoaderTarget& target) {
        auto [at, isNew] = files_.try_emplace(target.name);
        if (isNew) {
            for (const FilePlace& place : target.files) {
                at->second.emplace_back(loom::commkit::CFileToolkit::ToSystemPath(
                    *Paths().File(place.key, place.fileName)));
                std::filesystem::create_directories(at->second.back().parent_path());
            }
        }
        return at->second;
    }

    // Writes `input` to each of `files`.
    static void Write(const std::vector<std::filesystem::path>& files,
                      std::span<const std::uint8_t> input) {
        for (const std::filesystem::path& file : files) {
            // A new file rather than a truncated one: some file systems write a
            // truncated and rewritten file through to the disk when it is closed.
            std::filesystem::remove(file);
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(input.data()),
                      static_cast<std::streamsize>(input.size()));
            if (!out.flush())
                throw std::runtime_error("cannot write " + file.string());
        }
    }

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kasys-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        return pattern;
    }

    std::filesystem::path folder_;
    CBaseSysPathConfig table_;
    std::map<std::string_view, std::vector<std::filesystem::path>> files_;
};

// Takes each report as the check's report takes it: builds the message and
// asks the elements named for their places. Keeps the first report that the
// check could not show as it should.
class ReportChecker : public loading::DiagnosticSink {
public:
    void OpenFile(const CString&) override { opened_ = true; }

    void Report(loading::Severity, const loading::Subject& at, const loading::Subject& earlier,
                loading::FunctionRef<loading::Message()> message) override {
        const loading::Message text = message();
        if (!opened_)
            Keep("a report before any file was opened", text);
        if (!IsPlaced(at) || !IsPlaced(earlier))
            Keep("a report names an element without a line", text);
        if (text.earlierLineAt == std::string::npos)
            return;
        if (std::holds_alternative<std::monostate>(earlier))
            Keep("a message names the line of an earlier element that the report lacks", text);
        if (text.earlierLineAt > text.text.size())
            Keep("a message leaves the earlier line's place past its end", text);
    }

    const std::optional<std::string>& Fault() const { return fault_; }

private:
    // An element of the XML document has the line of its start tag.
    static bool IsPlaced(const loading::Subject& subject) {
        const auto* element = std::get_if<const loom::access::CXmlElement*>(&subject);
        return !element || ((*element)->GetSourceLine() > 0 && (*element)->GetSourceColumn() > 0);
    }

    void Keep(const char* what, const loading::Message& text) {
        if (!fault_)
            fault_ = std::string(what) + ": \"" + text.text + "\"";
    }

    bool opened_ = false;
    std::optional<std::string> fault_;
};

// The input of one run of a target.
struct Run {
    const LoaderTarget& target;
    std::span<const std::uint8_t> input;
    const std::vector<std::filesystem::path>& files;  // where the input goes
    QueryTexts texts;
};

// Loads the target over the input with `sink` (null: as the plug-in loads) and
// gives its answers.
Answers LoadAndAsk(const Run& run, loading::DiagnosticSink* sink) {
    // Written afresh for each load: a query may have rewritten the file.
    ConfigRoot::Write(run.files, run.input);
    const loading::LoadContext context{
        ConfigRoot::OfProcess().Paths(), sink,
        sink ? loading::FileAccess::kReadOnly : loading::FileAccess::kReadWrite};
    const LoaderTarget& target = run.target;
    Answers answers;
    try {
        target.loadAndAsk(context, run.texts, answers);
    } catch (const loom::Exception& error) {
        if (!target.mayRaise)
            throw;
        answers << "raises" << error.GetMessage();
    }
    return answers;
}

// The answer of `answers` that holds position `at`.
std::string AnswerAt(const std::u16string& answers, std::size_t at) {
    if (at >= answers.size())
        return "(no more answers)";
    const std::size_t previous =
        at == 0 ? std::u16string::npos : answers.rfind(Answers::kEnd, at - 1);
    const std::size_t begin = previous == std::u16string::npos ? 0 : previous + 1;
    const std::size_t end = answers.find(Answers::kEnd, at);
    return "\"" + CString(answers.substr(begin, end - begin)).ToUtf8() + "\"";
}

std::optional<std::string> Difference(const Answers& plugin, const Answers& check) {
    const std::u16string& a = plugin.Text();
    const std::u16string& b = check.Text();
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (mismatch.first == a.end() && mismatch.second == b.end())
        return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(mismatch.first - a.begin());
    const auto number = std::count(a.begin(), mismatch.first, Answers::kEnd);
    return "answer " + std::to_string(number) +
           " differs between the plug-in's load and the check's load: " + AnswerAt(a, at) +
           " against " + AnswerAt(b, at);
}

}  // namespace

void Answers::AddAscii(std::string_view word) {
    text_.append(word.begin(), word.end());
    text_ += kEnd;
}

Answers& Answers::operator<<(const char* word) {
    AddAscii(word);
    return *this;
}

Answers& Answers::operator<<(const CString& text) {
    text_.append(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    text_ += kEnd;
    return *this;
}

Answers& Answers::operator<<(bool value) {
    return *this << (value ? "true" : "false");
}

Answers& Answers::operator<<(int value) {
    AddAscii(std::to_string(value));
    return *this;
}

Answers& Answers::operator<<(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    AddAscii(text);
    return *this;
}

const LoaderTarget* FindLoaderTarget(std::string_view name) {
    for (const LoaderTarget& target : LoaderTargets()) {
        if (target.name == name)
            return &target;
    }
    return nullptr;
}

Loads LoadsOf(std::span<const std::uint8_t> input) {
    constexpr int kWays = 3;
    return input.empty() ? Loads::kBothCompared : static_cast<Loads>(input.back() % kWays);
}

QueryTexts QuotedTexts(std::span<const std::uint8_t> input) {
    const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
    QueryTexts texts{CString()};
    std::size_t open = bytes.find('"');
    while (open != std::string_view::npos && texts.size() <= kQuotedPieces) {
        const std::size_t close = bytes.find('"', open + 1);
        if (close == std::string_view::npos)
            break;
        texts.push_back(
            CString::FromUtf8(bytes.substr(open + 1, std::min(close - open - 1, kPieceBytes))));
        open = bytes.find('"', close + 1);
    }
    return texts;
}

std::optional<std::string> FuzzOneInput(const LoaderTarget& target,
                                        std::span<const std::uint8_t> input) {
    const Run run{target, input, ConfigRoot::OfProcess().FilesOf(target), target.textsOf(input)};
    const Loads loads = LoadsOf(input);
    std::optional<Answers> plugin;
    if (loads != Loads::kAsTheCheck)
        plugin = LoadAndAsk(run, nullptr);
    if (loads == Loads::kAsThePlugin)
        return std::nullopt;
    ReportChecker reports;
    const Answers check = LoadAndAsk(run, &reports);
    if (reports.Fault())
        return reports.Fault();
    return plugin ? Difference(*plugin, check) : std::nullopt;
}

}  // namespace kasys::fuzz
