#include "classification/CRCJStructConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxFileDataReadStream.h>
#include <loom/commkit/FileToolkit.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "classification/CRcjCatalogTree.h"
#include "classification/CatalogAttrNames.h"
#include "classification/ClassificationReports.h"
#include "loading/ConfigFileNames.h"
#include "loading/GbkNames.h"
#include "loading/LoaderMessages.h"
#include "loading/ShortestText.h"

using kasys::loading::ShortestText;
using namespace kasys::loading;

namespace {

// What the loader raises when it cannot open its file, as reports name it.
std::string LoaderRaises() {
    return "the loader raises \"" + CString(kClassificationUnavailable).ToUtf8() + "\"";
}

[[noreturn]] void Unavailable() {
    throw loom::Exception(kClassificationUnavailable, nullptr);
}

// Closes the descriptor it holds.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(descriptor_); }

    int Descriptor() const { return descriptor_; }
    // All zero when it cannot be taken.
    struct stat Status() const {
        struct stat status {};
        fstat(descriptor_, &status);
        return status;
    }

private:
    int descriptor_;
};

// What the plug-in's own load does with a file that is not there.
enum class MissingFile {
    kCreated,     // creates it empty and reads no entries
    kNoFolder,    // raises: its folder does not exist
    kNotCreated,  // raises: it cannot be created in its folder
};

MissingFile FateOfMissing(const std::string& system) {
    std::filesystem::path folder = std::filesystem::path(system).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored))
        return MissingFile::kNoFolder;
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return MissingFile::kNotCreated;
    return MissingFile::kCreated;
}

void ReportMissing(MissingFile fate, const Reporter& reporter) {
    switch (fate) {
        case MissingFile::kNoFolder:
            reporter.Error({}, [] {
                return RuledMessage(
                    ReportRule::kUncreatableFile,
                    "file not found and its folder does not exist: " + LoaderRaises());
            });
            return;
        case MissingFile::kNotCreated:
            reporter.Error({}, [] {
                return RuledMessage(
                    ReportRule::kUncreatableFile,
                    "file not found and cannot be created in its folder: " + LoaderRaises());
            });
            return;
        case MissingFile::kCreated:
            reporter.Note({}, [] {
                return RuledMessage(
                    ReportRule::kMissingFile,
                    "file not found; the loader creates it empty and reads no entries");
            });
            return;
    }
}

void ReportOpenFailure(int error, const Reporter& reporter) {
    reporter.Error({}, [error] {
        return RuledMessage(
            ReportRule::kUnopenableFile,
            std::string("cannot be opened (") + std::strerror(error) + "): " + LoaderRaises());
    });
}

// The reader's message without the "XMDX: " that starts it.
std::string ReasonOf(const loom::Exception& error) {
    constexpr std::string_view kPrefix = "XMDX: ";
    const std::string_view message = error.what();
    return std::string(message.starts_with(kPrefix) ? message.substr(kPrefix.size()) : message);
}

// Reads the record from the open file. The reading chain is released in the
// order root element, document, stream as the locals go out of scope.
std::unique_ptr<RCJStruct> ReadRecord(int descriptor, ClassificationReports* reports) {
    loom::access::CFileDataReadStream stream(
        reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);

    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(root.FindChildElement(kCatalogElement).Detach(), reports);
    auto category = std::make_unique<CRCJCategoryConfig>();
    category->Load(root.FindChildElement(kCategoryElement).Detach(), reports, catalog.get());
    if (reports && catalog->Tree())
        reports->Report(*catalog->Tree(), root);

    auto record = std::make_unique<RCJStruct>();
    record->pCatalog = catalog.release();
    record->pCategory = category.release();
    return record;
}

// Appends the digits and signs of a number's text.
void AppendAscii(std::u16string& out, std::string_view text) {
    out.append(text.begin(), text.end());
}

// The text of the number last asked for, kept: most items of a catalog share
// their conversion factor.
class LastNumberText {
public:
    std::string_view Of(double value) {
        if (text_.empty() || std::memcmp(&value, &value_, sizeof value) != 0) {
            value_ = value;
            text_ = ShortestText(value);
        }
        return text_;
    }

private:
    double value_ = 0;
    std::string text_;
};

// An item's answer, into `answer`: its parent, its place among the parent's
// children and what a client reads of it.
void ItemAnswer(const CRcjCatalogTree::ItemValues& item, const CString& parent, int position,
                LastNumberText& factorText, std::u16string& answer) {
    answer.clear();
    answer += u"parent=";
    answer += parent.view();
    answer += u" position=";
    AppendAscii(answer, std::to_string(position));
    answer += u" Name=";
    answer += item.name.view();
    answer += u" SummaryName=";
    answer += item.summaryName.view();
    answer += u" Unit=";
    answer += item.unit.view();
    answer += u" Price=";
    AppendAscii(answer, ShortestText(item.price));
    answer += u" ConvertUnit=";
    answer += item.convertUnit.view();
    answer += u" ConvertFactor=";
    AppendAscii(answer, factorText.Of(item.convertFactor));
}

// The numbers of the items whose classification ID an item before them holds:
// the searches never find them. Ascending.
std::vector<std::uint32_t> UnfoundItems(const CRcjCatalogTree& tree) {
    std::vector<std::uint32_t> numbers;
    tree.ForEachRepeatedClassifyId(
        [&](std::uint32_t number, std::uint32_t) { numbers.push_back(number); });
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The catalog items in pre-order (their numbers in the tree), each under its
// classification ID where a search for it finds that item (no search finds
// the empty ID).
void ReportCatalogEntries(CRCJCatalogConfig& catalog, const Reporter& reporter) {
    struct Visit {
        IRcjCatalogItemCfg* item;
        int next;    // the next child to visit
        CString id;  // the item's classification ID; empty for the root
    };
    IRcjCatalogItemCfg* const root = catalog.GetRootItem();
    const CRcjCatalogTree* const tree = catalog.Tree();
    if (!root || !tree)
        return;
    const std::vector<std::uint32_t> unfound = UnfoundItems(*tree);
    auto nextUnfound = unfound.begin();
    std::vector<Visit> path;
    path.push_back({root, 0, CString()});
    CatalogAttrNames names;
    std::u16string answer;  // each item's in turn, in one buffer
    LastNumberText factorText;
    std::uint32_t number = 0;
    while (!path.empty()) {
        Visit& top = path.back();
        if (top.next == top.item->GetChildCount()) {
            path.pop_back();
            continue;
        }
        const int position = top.next++;
        IRcjCatalogItemCfg* const child = top.item->GetChild(position);
        ++number;
        CRcjCatalogTree::ItemValues values = tree->Values(number, names);
        if (nextUnfound != unfound.end() && *nextUnfound == number) {
            ++nextUnfound;
        } else if (!values.classifyId.IsEmpty()) {
            ItemAnswer(values, top.id, position, factorText, answer);
            reporter.Entry(EntryStep::kValue, {u"item", values.classifyId.view()}, answer,
                           XmdxPlace{tree->RecordOf(number)});
        }
        path.push_back({child, 0, std::move(values.classifyId)});
    }
}

// The category entries under their codes, and their count under "category".
void ReportCategoryEntries(CRCJCategoryConfig& category, const Reporter& reporter) {
    reporter.Entry(EntryStep::kValue, {u"category"},
                   CString::FromUtf8(std::to_string(category.GetCount())).view(),
                   XmdxPlace{category.ElementRecord()});
    category.ForEachEntry([&](std::uint32_t, CRCJCategoryItemCfg& entry) {
        reporter.Entry(EntryStep::kValue, {u"category", entry.GetCode().view()},
                       entry.GetClassifyID().view(), XmdxPlace{entry.Record()});
    });
}

void ReportEntries(const RCJStruct& record, const Reporter& reporter) {
    ReportCatalogEntries(*static_cast<CRCJCatalogConfig*>(record.pCatalog), reporter);
    ReportCategoryEntries(*static_cast<CRCJCategoryConfig*>(record.pCategory), reporter);
}

}  // namespace

void CRCJStructConfig::Load() {
    const std::optional<CString> file =
        context_.paths.File(kClassificationKey, kClassificationFileName);
    if (!file)
        return;
    const Reporter reporter = context_.MakeReporter();
    reporter.OpenFile(*file);
    const std::optional<int> descriptor = Open(*file, reporter);
    if (!descriptor)
        return;
    const OpenFile open(*descriptor);
    if (reporter && open.Status().st_size == 0 && S_ISREG(open.Status().st_mode))
        reporter.Note({}, [] {
            return RuledMessage(ReportRule::kEmptyFile,
                                "file is empty; the loader reads no entries");
        });
    std::optional<ClassificationReports> reports;
    if (reporter)
        reports.emplace(reporter);
    try {
        record_ = ReadRecord(open.Descriptor(), reports ? &*reports : nullptr);
        if (reporter.WantsEntries())
            ReportEntries(*record_, reporter);
    } catch (const loom::Exception& error) {
        reporter.Error({}, [&] {
            return RuledMessage(ReportRule::kInvalidXmdx,
                                "not a valid XMDX document: " + ReasonOf(error));
        });
        throw;
    }
}

std::optional<int> CRCJStructConfig::Open(const CString& file, const Reporter& reporter) const {
    const std::string path = loom::commkit::CFileToolkit::ToSystemPath(file);
    // Only the plug-in's own load creates a missing file; a check reads. No
    // open waits: a named pipe at the file's place is opened at once and
    // refused below.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (context_.MayCreate() ? O_CREAT : 0);
    const int descriptor = open(path.c_str(), flags, 0666);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT && !context_.MayCreate()) {
            const MissingFile fate = FateOfMissing(path);
            ReportMissing(fate, reporter);
            if (fate == MissingFile::kCreated)
                return std::nullopt;
        } else {
            ReportOpenFailure(error, reporter);
        }
        Unavailable();
    }
    // Only a regular file is read; the open that may create the file fails on
    // a folder.
    struct stat status {};
    const int error = fstat(descriptor, &status) != 0 ? errno
                      : S_ISDIR(status.st_mode)       ? EISDIR
                      : !S_ISREG(status.st_mode)      ? EINVAL
                                                      : 0;
    if (error != 0) {
        close(descriptor);
        if (error == EINVAL)
            reporter.Error({}, [] {
                return RuledMessage(ReportRule::kNotARegularFile,
                                    "not a regular file: " + LoaderRaises());
            });
        else
            ReportOpenFailure(error, reporter);
        Unavailable();
    }
    return descriptor;
}
