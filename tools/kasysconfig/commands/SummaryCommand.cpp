// The summary of the twelve configuration objects: asks each accessor once,
// in slot order, and says whether it gave an object.

#include <loom/Exception.h>

#include <functional>
#include <optional>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// One accessor of the service with its return type erased: `get` yields an untyped pointer that
// serves only for the test against null.
struct Accessor {
    const char* name;
    std::function<const void*(IKaSysConfigService&)> get;
};

// The accessors return pointers to unrelated config types, so they cannot share one member pointer
// type. The template deduces `Config` for each, and the lambda converts the result to `const
// void*`, which lets all of them sit in one vector.
template <class Config>
Accessor MakeAccessor(const char* name, Config* (IKaSysConfigService::*get)()) {
    return {name, [get](IKaSysConfigService& service) -> const void* { return (service.*get)(); }};
}

const std::vector<Accessor>& AccessorsInSlotOrder() {
    using S = IKaSysConfigService;
    // Built on the first call and kept for the rest of the run. The order of the entries is both
    // the order in which the accessors are called and the order of the answer, so a new entry
    // belongs at its slot's place.
    static const std::vector<Accessor> accessors = {
        MakeAccessor("GetRCJStructConfig", &S::GetRCJStructConfig),
        MakeAccessor("GetColToFieldConfig", &S::GetColToFieldConfig),
        MakeAccessor("GetUnitConfig", &S::GetUnitConfig),
        MakeAccessor("GetRemeberPathConfig", &S::GetRemeberPathConfig),
        MakeAccessor("GetDefaultResLibConfig", &S::GetDefaultResLibConfig),
        MakeAccessor("GetStandardUnitCfg", &S::GetStandardUnitCfg),
        MakeAccessor("GetListColumnConfig", &S::GetListColumnConfig),
        MakeAccessor("GetFindOrderConfig", &S::GetFindOrderConfig),
        MakeAccessor("GetStdRatHeadConfig", &S::GetStdRatHeadConfig),
        MakeAccessor("GetSortConfig", &S::GetSortConfig),
        MakeAccessor("GetRelateConfig", &S::GetRelateConfig),
        MakeAccessor("GetAgainCollectCfg", &S::GetAgainCollectCfg),
    };
    return accessors;
}

// `accessor` and `status` point at string literals and need no owner; `message` is a copy, because
// the text from what() may not outlive the handler that caught the exception.
struct Probe {
    const char* accessor;
    const char* status;                  // "loaded", "not available" or "error"
    std::optional<std::string> message;  // an error's message
};

// Turns an exception derived from std::exception into a result, so that one failing accessor does
// not keep the later ones from being asked. Anything else thrown passes through and ends the
// summary.
Probe Ask(const Accessor& accessor, IKaSysConfigService& service) {
    try {
        return {accessor.name, accessor.get(service) ? "loaded" : "not available", {}};
    } catch (const std::exception& error) {
        return {accessor.name, "error", error.what()};
    }
}

// {"accessor": ..., "status": ...}, with "message" for an error.
Json ProbeJson(const Probe& probe) {
    Json entry = Json::MakeObject();
    entry.Set("accessor", probe.accessor);
    entry.Set("status", probe.status);
    if (probe.message)
        entry.Set("message", *probe.message);
    return entry;
}

// "GetUnitConfig: loaded"; an error shows its message.
std::string ProbeLine(const Probe& probe) {
    // The message takes the place of the status instead of following it: a probe with status
    // "error" and message "no file" gives "GetUnitConfig: no file", without the word "error".
    return std::string(probe.accessor) + ": " + probe.message.value_or(probe.status) + "\n";
}

// Each probe is written twice, as a JSON entry and as a text line, from the same `Probe`, so the
// two forms agree. A null or failing accessor shows only in its own entry; the command's result is
// not turned into a failure by it.
CommandResult Summary(CommandContext& context) {
    Json objects = Json::MakeArray();
    std::string text;
    for (const Accessor& accessor : AccessorsInSlotOrder()) {
        const Probe probe = Ask(accessor, context.service);
        objects.Append(ProbeJson(probe));
        text += ProbeLine(probe);
    }
    CommandResult result;
    result.json.Set("objects", std::move(objects));
    result.text = std::move(text);
    return result;
}

CommandRun DeclareSummary(CLI::App&) {
    return Summary;
}

const CommandRegistration kSummary{
    {"summary", "each configuration object: loaded, or why not", DeclareSummary}};

}  // namespace
}  // namespace kasys::tool
