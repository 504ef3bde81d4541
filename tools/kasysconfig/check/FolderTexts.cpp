/*
 * Finds folders of the path table that lack a final separator and whose files were looked up under
 * glued names. It compares the folder texts with the files recorded in the report, so it has to
 * run after the loaders have opened theirs.
 */
#include "tools/kasysconfig/check/FolderTexts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "loading/ConfigPaths.h"
#include "tools/kasysconfig/program/Command.h"
#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {
namespace {

// The keys of the path table that the loaders ask.
constexpr const char16_t* kPathKeys[] = {loading::kClassificationKey,  loading::kBasicConfigKey,
                                         loading::kInterfaceConfigKey, loading::kDefaultResLibKey,
                                         loading::kSortConfigKey,      loading::kFindOrderKey,
                                         loading::kSummaryRulesKey};

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

bool HoldsSeparator(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (IsSeparator(text[i]))
            return true;
    }
    return false;
}

// The files that the loaders looked up as `folder` with a file name glued to
// it, each once.
std::vector<CString> GluedTo(const CString& folder, const std::vector<CString>& files) {
    // For the folder "/cfg/Basic", "/cfg/BasicUnits.xml" counts as glued, its rest being
    // "Units.xml". "/cfg/Basic/Units.xml" and "/cfg/Basic2/Units.xml" do not, because their rests
    // hold a separator.
    std::vector<CString> glued;
    for (const CString& file : files) {
        const int length = folder.GetLength();
        const bool isGlued = file.GetLength() > length && file.Left(length) == folder &&
                             !HoldsSeparator(file.Mid(length));
        if (isGlued && std::find(glued.begin(), glued.end(), file) == glued.end())
            glued.push_back(file);
    }
    return glued;
}

// Several glued files are joined by ", " in the order they were looked up.
std::string GluedMessage(const char16_t* key, const CString& folder,
                         const std::vector<CString>& glued) {
    std::string files;
    for (const CString& file : glued)
        files += (files.empty() ? "" : ", ") + Quoted(ShownPath(file));
    return "the folder " + Quoted(ShownPath(folder)) + " of " + CString(key).ToUtf8() +
           " does not end in a separator, so its files are looked up as " + files;
}

}  // namespace

void ReportFoldersWithoutSeparator(CBaseSysPathConfig& paths, CheckReport& report) {
    for (const char16_t* key : kPathKeys) {
        const CString folder = paths.GetPath(key);
        // The empty test has to come first: an empty text has no last character to index.
        if (folder.IsEmpty() || IsSeparator(folder[folder.GetLength() - 1]))
            continue;
        const std::vector<CString> glued = GluedTo(folder, report.Files());
        // Without a lookup under a glued name the missing separator had no effect on this run, so
        // nothing is reported.
        if (glued.empty())
            continue;
        const CBaseSysPathConfig::Origin origin = paths.OriginOf(key);
        report.Add(CheckSeverity::kWarning, origin.file, origin.line, origin.line ? 1 : 0,
                   GluedMessage(key, folder, glued), loading::ReportRule::kFolderWithoutSeparator);
    }
}

}  // namespace kasys::tool
