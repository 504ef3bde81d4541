#include "config/CRemeberPathConfig.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/AtomicFileWriter.h>
#include <loom/commkit/FileToolkit.h>

#include <string>
#include <utility>

#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/FolderLock.h"
#include "loading/PluginLog.h"
#include "loading/ReportMessages.h"
#include "loading/UnreadAttributes.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;
using loom::commkit::CCriticalSectionSync;
using loom::commkit::CFileToolkit;

namespace {

constexpr const char16_t* kName = shapes::kRememberedName.name;
constexpr const char16_t* kValue = shapes::kRememberedValue.name;

}  // namespace

std::optional<CString> CRemeberPathConfig::FilePath() const {
    return context_.paths.File(kBasicConfigKey, kRememberedPathFileName);
}

void CRemeberPathConfig::Load() {
    CCriticalSectionSync guard(lock_);
    if (const std::optional<CString> path = FilePath())
        LoadFile(*path);
}

void CRemeberPathConfig::LoadFile(const CString& path) {
    const Reporter reporter = context_.MakeReporter();
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, path, reporter, shapes::kRememberedRoot);
    if (!root) {
        // What was not read is kept, as it is now, for the first write.
        if (context_.MayCreate())
            unreadableFile_ = kasys::config::UnreadableFileBackup::Of(path);
        return;
    }
    // Every child counts, whatever its name; a repeated name takes the later value.
    ElementHistory names;
    const GroupRows rows{reporter, &names};
    const loom::access::CXmlAttrName name(kName);
    const loom::access::CXmlAttrName value(kValue);
    ForEachChild(root, [&](const loom::access::CXmlElementView& item) {
        StoreTextPair(paths_, item, StoreWritable(item, name), StoreWritable(item, value), rows);
        if (reporter)
            ReportLostAtWrite(reporter, item.Element());
    });
}

std::u16string_view CRemeberPathConfig::StoreWritable(const loom::access::CXmlElementView& item,
                                                      const loom::access::CXmlAttrName& name) {
    const std::optional<std::string_view> stored = item.StoredAttr(name);
    if (!stored)
        return {};
    const std::u16string_view text = texts_.StoreDecoded(*stored);
    return loom::access::XmlWritableAsIs(*stored) ? text : Writable(text);
}

std::u16string_view CRemeberPathConfig::Writable(std::u16string_view stored) {
    const std::optional<std::u16string> writable = loom::access::XmlWritableText(stored);
    return writable ? texts_.Store(*writable) : stored;
}

CString CRemeberPathConfig::WritableText(CString text) {
    std::optional<std::u16string> writable = loom::access::XmlWritableText(text.view());
    return writable ? CString(std::move(*writable)) : text;
}

void CRemeberPathConfig::ReportLostAtWrite(const Reporter& reporter,
                                           const loom::access::CXmlElement& item) {
    const int count = item.GetAttrCount();
    for (int index = 0; index < count; ++index) {
        const CString name = item.GetAttrName(index);
        if (name != kName && name != kValue)
            reporter.Warn(AttributePlace(item, index), [&] {
                const AttributeShape* const meant =
                    ClosestRead(shapes::kRememberedItems[0], name.view());
                return RuledMessage(
                    ReportRule::kLostAtNextWrite,
                    "attribute " + Quoted(name) + " of " + TagOf(item) +
                        " is lost at the next write" +
                        (meant ? "; did you mean " + Quoted(meant->name) + "?" : std::string()));
            });
    }
    for (const char16_t* name : {kName, kValue}) {
        if (const std::optional<std::string> fault = loom::access::XmlTextFault(Attr(item, name)))
            reporter.Warn(&item, [&] {
                return RuledMessage(ReportRule::kLostAtNextWrite,
                                    "attribute " + Quoted(name) + " of " + TagOf(item) + " " +
                                        *fault +
                                        ": the next write puts U+FFFD in place of each such "
                                        "character");
            });
    }
    if (item.GetChildElementCount() > 0)
        reporter.Warn(&item, [&] {
            return RuledMessage(
                ReportRule::kLostAtNextWrite,
                "the child elements of " + TagOf(item) + " are lost at the next write");
        });
    if (!item.GetText().IsEmpty())
        reporter.Warn(&item, [&] {
            return RuledMessage(ReportRule::kLostAtNextWrite,
                                "the text of " + TagOf(item) + " is lost at the next write");
        });
}

CString CRemeberPathConfig::GetRememberedPath(const CString& name) {
    CCriticalSectionSync guard(lock_);
    const std::u16string_view* value = paths_.Find(name.view());
    return value ? CString(*value) : CString();
}

void CRemeberPathConfig::SetRememberedPath(const CString& name, const CString& value) {
    CCriticalSectionSync guard(lock_);
    // Checked before the table changes: Save writes every entry, so one unwritable text in the
    // table would affect all later writes too.
    if (!CanBeWritten(name, value))
        return;
    Remember(name.view(), value.view());
    Save(name);
}

void CRemeberPathConfig::Remember(std::u16string_view name, std::u16string_view value) {
    if (std::u16string_view* present = paths_.Find(name)) {
        // An equal value stores no new text. Save passes all the file's other entries through here
        // on each write, so texts_ would otherwise grow every time.
        if (*present != value)
            *present = texts_.Store(value);
        return;
    }
    // Both views may point into a caller's temporary text, so the table gets copies held by
    // texts_.
    paths_.SetAt(texts_.Store(name), texts_.Store(value));
}

void CRemeberPathConfig::Save(const CString& name) {
    const std::optional<CString> path = FilePath();
    if (!path)
        return;
    const FolderLock folderLock(*path);
    if (!KeepUnreadableFile(*path))
        return;
    if (folderLock.Held())  // no other writer of the file is at work
        loom::commkit::CAtomicFileWriter::RemoveStaleTemporaryFiles(*path);
    TakeInOtherEntries(*path, name);
    loom::access::CXmlDocument document;
    loom::access::CXmlElements* items = document.GetElementRoot()->GetChildElements(1);
    for (const auto& entry : paths_) {
        loom::access::CXmlElement* item = items->Add();
        item->SetElementName(u"Item");
        item->SetAttrValue(kName, CString(entry.key));
        item->SetAttrValue(kValue, CString(entry.value));
    }
    if (!document.SaveFile(*path, loom::access::DOC_FORMAT_AUTO)) {
        const loom::access::CXmlSaveResult& result = document.GetSaveResult();
        LogSaveFailure(result.path.IsEmpty() ? *path : result.path, result.description);
    }
}

bool CRemeberPathConfig::CanBeWritten(const CString& name, const CString& value) const {
    for (const auto& [what, text] : {std::pair{"name", &name}, std::pair{"value", &value}}) {
        // The first fault ends the check, so a refused call logs one line even when name and value
        // are both unfit.
        if (const std::optional<std::string> fault = loom::access::XmlTextFault(*text)) {
            LogSaveFailure(FilePath().value_or(CString()),
                           CString::FromUtf8(std::string("the ") + what + " " + *fault +
                                             ": nothing is remembered"));
            return false;
        }
    }
    return true;
}

void CRemeberPathConfig::LogSaveFailure(const CString& file, const CString& reason) {
    PluginLog::Error(u"[CRemeberPathConfig#SetRememberedPath] %1: %2",
                     CString::FromUtf8(CFileToolkit::ToSystemPath(file)), reason);
}

void CRemeberPathConfig::TakeInOtherEntries(const CString& path, const CString& name) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    const loom::access::CXmlAttrName nameAttribute(kName);
    const loom::access::CXmlAttrName valueAttribute(kValue);
    ForEachChild(document.GetElementRoot(), [&](const loom::access::CXmlElementView& item) {
        const CString stored = WritableText(Attr(item, nameAttribute));
        if (stored != name)
            Remember(stored.view(), WritableText(Attr(item, valueAttribute)).view());
    });
}

bool CRemeberPathConfig::KeepUnreadableFile(const CString& path) {
    if (!unreadableFile_)
        return true;
    if (const std::optional<std::string> failure = unreadableFile_->Write()) {
        LogSaveFailure(path, CString::FromUtf8(*failure));
        return false;
    }
    unreadableFile_.reset();
    return true;
}
