// `check`: what the loaders of the configuration files would ignore, replace,
// fail to match or fail on. The plug-in's own loaders read every file, in the
// order of their accessors, reporting to the check's report; they create and
// change nothing.

#include <CLI/CLI.hpp>

#include <exception>
#include <memory>
#include <string>

#include "loading/LoadContext.h"
#include "shell/CConfigObjectFactory.h"
#include "tools/cli/CommandLine.h"
#include "tools/cli/TerminalProgress.h"
#include "tools/cli/ValueCompletion.h"
#include "tools/kasysconfig/check/CheckProgress.h"
#include "tools/kasysconfig/check/CheckReport.h"
#include "tools/kasysconfig/check/FolderTexts.h"
#include "tools/kasysconfig/check/SarifLog.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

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

// The forms of the report without --json: the compiler's lines, or a SARIF log.
constexpr const char* kGccFormat = "gcc";
constexpr const char* kSarifFormat = "sarif";

CommandResult Check(CommandContext& context, const std::string& format) {
    const bool sarif = format == kSarifFormat;
    if (sarif && context.json)
        throw UsageError("--format sarif and --json each choose the form of the report; give one");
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
    result.text =
        sarif ? SarifLog(report, context.paths.GetRoot(), cli::VersionNumber()).Serialize() + "\n"
              : report.Text();
    result.json = report.ToJson();
    result.exitStatus = report.ExitStatus();
    return result;
}

CommandRun DeclareCheck(CLI::App& command) {
    auto format = std::make_shared<std::string>(kGccFormat);
    cli::OneOf(command.add_option("--format", *format,
                                  "the form of the report: gcc (file:line:column: severity:\n"
                                  "message lines, the default) or sarif (SARIF 2.1.0)"),
               {kGccFormat, kSarifFormat})
        ->type_name("gcc|sarif");
    return [format](CommandContext& context) { return Check(context, *format); };
}

const CommandRegistration kCheck{
    {"check", "what the loaders ignore or fail on, file by file", DeclareCheck}};

}  // namespace
}  // namespace kasys::tool
