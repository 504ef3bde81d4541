#pragma once

// The checks of `kasysconfig check`, one per configuration object. Each lives
// in a source file of its own and registers itself with a static
// FileCheckRegistration:
//
//   const FileCheckRegistration kUnits{{1, "unit lists", CheckUnitLists}};
//
// `order` is the slot of the object's accessor in the configuration service
// (GetUnitConfig 1 ... GetAgainCollectCfg 12), so that the files are checked
// in accessor order.

#include <atl/CString.h>
#include <sysconfig/ISysConfigService.h>

#include <optional>
#include <vector>

#include "tools/kasysconfig/CheckReport.h"

namespace kasys::tool {

struct FileCheckContext {
    ISysPathConfig& paths;  // the host program's path table, the one the plug-in asks
    CheckReport& report;

    // The path that the path table gives for `key`, as the loaders look it up.
    std::optional<CString> Folder(const char16_t* key) const;
    // The file `fileName` of the folder that the path table gives for
    // `folderKey`, joined as the loaders join it (the name appended as it is).
    std::optional<CString> File(const char16_t* folderKey, const char16_t* fileName) const;
};

using FileCheckFunction = void (*)(FileCheckContext& context);

struct FileCheckSpec {
    int order;
    FileCheckFunction run;
};

class FileCheckRegistration {
public:
    explicit FileCheckRegistration(FileCheckSpec spec);
};

// Registered checks, ordered by `order`.
const std::vector<FileCheckSpec>& RegisteredFileChecks();

}  // namespace kasys::tool
