/*
 * Turns a finished report into a SARIF log by building the JSON tree from its leaves up and moving
 * each part into its parent. ResultWriter holds the normalised configuration root, against which
 * both the base URI and the file URIs are formed, so the two fit together. Results refer to rules
 * by position, which works because Rules emits them in the order of the enumerator values.
 */
#include "tools/kasysconfig/check/SarifLog.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "loading/ReportRules.h"
#include "tools/cli/UriText.h"
#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {
namespace {

using loading::ReportRule;

constexpr const char* kSchema = "https://json.schemastore.org/sarif-2.1.0.json";
// Used both as the key in originalUriBaseIds and as each artifact's uriBaseId; the two must be
// equal for relative URIs to resolve.
constexpr const char* kRootBase = "CONFIGROOT";

// Works on the text alone apart from the current directory: the file need not exist and symbolic
// links are not followed. When no absolute path can be formed, the path is used as given.
std::filesystem::path AbsolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal();
}

// `file` relative to `root` when it lies under it.
std::optional<std::string> UnderRoot(const std::filesystem::path& file,
                                     const std::filesystem::path& root) {
    // Under "/cfg", "/cfg/a/b.xml" gives "a/b.xml", while "/other/b.xml" gives "../other/b.xml"
    // and is rejected. The test compares a whole path component, so a file named "..a.xml" still
    // counts as inside.
    const std::filesystem::path relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return relative.generic_string();
}

std::string FileUri(const std::filesystem::path& absolute) {
    return "file://" + UriPath(absolute.generic_string());
}

Json Text(const std::string& text) {
    Json message = Json::MakeObject();
    message.Set("text", text);
    return message;
}

// Every kind of report, in the order of their indices.
Json Rules() {
    Json rules = Json::MakeArray();
    // Relies on kUnclassified being the last enumerator and on the values running from 0 without
    // gaps; a kind placed after it would be left out.
    for (int index = 0; index <= static_cast<int>(ReportRule::kUnclassified); ++index) {
        const auto rule = static_cast<ReportRule>(index);
        Json entry = Json::MakeObject();
        entry.Set("id", std::string(loading::RuleId(rule)));
        entry.Set("shortDescription", Text(std::string(loading::RuleSummary(rule))));
        rules.Append(std::move(entry));
    }
    return rules;
}

class ResultWriter {
public:
    explicit ResultWriter(const CString& configRoot) : root_(AbsolutePath(ShownPath(configRoot))) {
        // "/cfg/" has an empty file name and is cut to "/cfg", so that BaseIds does not write two
        // slashes. The root directory "/" is its own parent and stays.
        if (!root_.has_filename())
            root_ = root_.parent_path();
    }

    // A base URI ends in "/", so that the relative URIs resolve below it.
    Json BaseIds() const {
        Json base = Json::MakeObject();
        base.Set("uri", FileUri(root_) + (root_ == root_.root_path() ? "" : "/"));
        Json ids = Json::MakeObject();
        ids.Set(kRootBase, std::move(base));
        return ids;
    }

    Json Result(const CheckProblem& problem) const {
        Json result = Json::MakeObject();
        result.Set("ruleId", std::string(loading::RuleId(problem.rule)));
        // The enumerator's value serves as the index into the array from Rules.
        result.Set("ruleIndex", static_cast<int>(problem.rule));
        // SARIF's levels are named as the severities are.
        result.Set("level", SeverityText(problem.severity));
        result.Set("message", Text(problem.message));
        Json locations = Json::MakeArray();
        locations.Append(Location(problem));
        result.Set("locations", std::move(locations));
        return result;
    }

private:
    Json Artifact(const CString& file) const {
        const std::filesystem::path absolute = AbsolutePath(ShownPath(file));
        Json artifact = Json::MakeObject();
        // uriBaseId is set only beside a relative URI; an absolute one stands by itself.
        if (const std::optional<std::string> relative = UnderRoot(absolute, root_)) {
            artifact.Set("uri", UriPath(*relative));
            artifact.Set("uriBaseId", kRootBase);
        } else {
            artifact.Set("uri", FileUri(absolute));
        }
        return artifact;
    }

    // A problem of the whole file has no region.
    Json Location(const CheckProblem& problem) const {
        Json physical = Json::MakeObject();
        physical.Set("artifactLocation", Artifact(problem.file));
        // SARIF counts lines from 1, so the 0 of a whole-file problem cannot be written as a
        // region.
        if (problem.line > 0) {
            Json region = Json::MakeObject();
            region.Set("startLine", problem.line);
            region.Set("startColumn", problem.column);
            physical.Set("region", std::move(region));
        }
        Json location = Json::MakeObject();
        location.Set("physicalLocation", std::move(physical));
        return location;
    }

    std::filesystem::path root_;
};

}  // namespace

// The slash is exempted so that the separators survive the encoding.
std::string UriPath(const std::string& path) {
    return cli::PercentEncoded(path, "/");
}

Json SarifLog(const CheckReport& report, const CString& configRoot, const std::string& version) {
    const ResultWriter writer(configRoot);
    Json results = Json::MakeArray();
    // The same order as the text and JSON forms.
    for (const CheckProblem* problem : report.InFileOrder())
        results.Append(writer.Result(*problem));

    Json driver = Json::MakeObject();
    driver.Set("name", "kasysconfig");
    driver.Set("version", version);
    driver.Set("rules", Rules());
    Json tool = Json::MakeObject();
    tool.Set("driver", std::move(driver));

    Json run = Json::MakeObject();
    run.Set("tool", std::move(tool));
    run.Set("originalUriBaseIds", writer.BaseIds());
    run.Set("results", std::move(results));
    Json runs = Json::MakeArray();
    runs.Append(std::move(run));

    Json log = Json::MakeObject();
    log.Set("$schema", kSchema);
    // The version of the SARIF format, unlike the driver's, which is the program's.
    log.Set("version", "2.1.0");
    log.Set("runs", std::move(runs));
    return log;
}

}  // namespace kasys::tool
