// `check`: what the loaders of the configuration files would ignore, replace,
// fail to match or fail on. The plug-in's own loaders read every file, in the
// order of their accessors, reporting to the check's report; they create and
// change nothing.

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "loading/ConfigPaths.h"
#include "loading/LoadContext.h"
#include "shell/CConfigObjectFactory.h"
#include "tools/cli/TerminalProgress.h"
#include "tools/kasysconfig/check/CheckProgress.h"
#include "tools/kasysconfig/check/CheckReport.h"
#include "tools/kasysconfig/program/Command.h"
#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {
namespace {

// The keys of the path table that the loaders ask.
constexpr const char16_t* kPathKeys[] = {loading::kClassificationKey,  loading::kBasicConfigKey,
                                         loading::kInterfaceConfigKey, loading::kDefaultResLibKey,
                                         loading::kSortConfigKey,      loading::kFindOrderKey,
                                         loading::kSummaryRulesKey};

// Loads the object; a failure that its loader did not report itself is
// reported as the error it raised.
template <class Object>
void LoadChecked(CheckReport& report, std::unique_ptr<Object> object) {
    try {
        object->Load();
    } catch (const std::exception& error) {
        report.AddRaised(error.what());
    }
}

void CheckEveryFile(const ConfigObjectFactory& objects, CheckReport& report) {
    LoadChecked(report, objects.MakeRCJStructConfig());
    LoadChecked(report, objects.MakeColToFieldConfig());
    LoadChecked(report, objects.MakeUnitConfig());
    LoadChecked(report, objects.MakeRemeberPathConfig());
    LoadChecked(report, objects.MakeDefaultResLibConfig());
    LoadChecked(report, objects.MakeStandardUnitCfg());
    LoadChecked(report, objects.MakeListColumnConfig());
    LoadChecked(report, objects.MakeFindOrderConfig());
    LoadChecked(report, objects.MakeStdRatHeadConfig());
    LoadChecked(report, objects.MakeSortConfig());
    LoadChecked(report, objects.MakeRelateConfig());
    LoadChecked(report, objects.MakeAgainCollectCfg());
}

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

std::string GluedMessage(const char16_t* key, const CString& folder,
                         const std::vector<CString>& glued) {
    std::string files;
    for (const CString& file : glued)
        files += (files.empty() ? "" : ", ") + Quoted(ShownPath(file));
    return "the folder " + Quoted(folder.ToUtf8()) + " of " + CString(key).ToUtf8() +
           " does not end in a separator, so its files are looked up as " + files;
}

// A folder of the path table whose text does not end in a separator has the
// loaders glue the file names to its last part: a warning on the line that
// set it, naming the files looked up.
void ReportFoldersWithoutSeparator(CBaseSysPathConfig& paths, CheckReport& report) {
    for (const char16_t* key : kPathKeys) {
        const CString folder = paths.GetPath(key);
        if (folder.IsEmpty() || IsSeparator(folder[folder.GetLength() - 1]))
            continue;
        const std::vector<CString> glued = GluedTo(folder, report.Files());
        if (glued.empty())
            continue;
        const CBaseSysPathConfig::Origin origin = paths.OriginOf(key);
        report.Add(CheckSeverity::kWarning, origin.file, origin.line, origin.line ? 1 : 0,
                   GluedMessage(key, folder, glued));
    }
}

CommandResult Check(CommandContext& context) {
    CheckReport report;
    {
        cli::TerminalProgress progress(context.progress);
        CheckProgress sink(report, progress);
        const CConfigObjectFactory objects(loading::LoadContext{
            loading::ConfigPaths::Of(context.paths), &sink, loading::FileAccess::kReadOnly});
        CheckEveryFile(objects, report);
        progress.Show("kasysconfig: finding the lines of the classification reports");
        report.PlaceClassificationReports();
    }
    ReportFoldersWithoutSeparator(context.paths, report);

    CommandResult result;
    result.text = report.Text();
    result.json = report.ToJson();
    result.exitStatus = report.ExitStatus();
    return result;
}

CommandRun DeclareCheck(CLI::App&) {
    return Check;
}

const CommandRegistration kCheck{
    {"check", "what the loaders ignore or fail on, file by file", DeclareCheck}};

}  // namespace
}  // namespace kasys::tool
