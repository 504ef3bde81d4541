#pragma once

#include <atl/CString.h>
#include <loom/commkit/CriticalSection.h>

#include <optional>
#include <string_view>
#include <utility>

#include "common/CQkMap.h"
#include "config/UnreadableFileBackup.h"
#include "loading/LoadContext.h"
#include "loading/TextArena.h"
#include "service/IRemeberPathConfig.h"

namespace loom::access {
class CXmlAttrName;
class CXmlElementView;
}  // namespace loom::access

namespace loom::access {
class CXmlElement;
}

// Path texts remembered under names from one run to the next, in
// "记忆路径配置.xml" of the basic-configuration folder. Every change rewrites
// the file whole. Calls may overlap: the object serialises them itself, and
// other processes that remember paths in the same file (another instance of
// the application) lose nothing: a write takes in what they wrote meanwhile.
class CRemeberPathConfig : public IRemeberPathConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CRemeberPathConfig(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}
    CRemeberPathConfig(const CRemeberPathConfig&) = delete;
    CRemeberPathConfig& operator=(const CRemeberPathConfig&) = delete;
    ~CRemeberPathConfig() override = default;

    // The text stored under `name`, or the empty text.
    CString GetRememberedPath(const CString& name) override;
    // Stores `value` under `name` and rewrites the file, holding the lock of
    // its folder across processes: what the file holds by then (other
    // processes' writes included) is taken in first, for every name but this
    // one, so the table is what the file holds after the write. The table
    // changes even when the file cannot be written (the failure is logged);
    // a name or value that XML 1.0 cannot hold is refused and logged, and
    // changes nothing.
    void SetRememberedPath(const CString& name, const CString& value) override;
    void Load() override;

private:
    std::optional<CString> FilePath() const;
    void LoadFile(const CString& path);
    // What the next write of the file drops of `item`; only while reporting.
    static void ReportLostAtWrite(const kasys::loading::Reporter& reporter,
                                  const loom::access::CXmlElement& item);
    // Writes the table, after taking in the file's entries of other names
    // than `name`.
    void Save(const CString& name);
    void TakeInOtherEntries(const CString& path, const CString& name);
    // Whether the name and the value can be written in the file (XML 1.0
    // holds them); logs the refusal otherwise.
    bool CanBeWritten(const CString& name, const CString& value) const;
    // A write that failed, at error level through the plug-in's logger.
    static void LogSaveFailure(const CString& file, const CString& reason);
    // Keeps the file `path` that could not be loaded, as it was then, beside
    // it before it is first replaced (under the folder lock); false when that
    // copy could not be made.
    bool KeepUnreadableFile(const CString& path);

    // `stored`, a text of texts_ read from the file, or what of it XML can
    // hold (U+FFFD in place of each character that XML 1.0 does not allow),
    // so that one such entry does not make the file unwritable.
    std::u16string_view Writable(std::u16string_view stored);
    // The attribute `name` of `item` (the empty text when absent), stored in
    // texts_ as Writable gives it; only a text whose bytes may hold such a
    // character is checked character by character.
    std::u16string_view StoreWritable(const loom::access::CXmlElementView& item,
                                      const loom::access::CXmlAttrName& name);
    // The same for a text read without keeping it.
    static CString WritableText(CString text);
    // Stores `value` under `name`; texts are kept in texts_ only when new, so
    // that rewriting the file again and again does not grow it.
    void Remember(std::u16string_view name, std::u16string_view value);

    kasys::loading::TextArena texts_;
    // Name -> remembered path, texts of texts_; its enumeration order is the
    // order of the file.
    kasys::loading::TextTable paths_;
    // A file that existed but failed to load, as it was, not yet kept aside.
    std::optional<kasys::config::UnreadableFileBackup> unreadableFile_;
    loom::commkit::CCriticalSectionHandle lock_;

    kasys::loading::LoadContext context_;
};
