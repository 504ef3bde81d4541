#include <algorithm>

#include "tools/kasysconfig/FileCheck.h"

namespace kasys::tool {
namespace {

// Filled by the static registrations of the check files; sorted on first use
// of RegisteredFileChecks, after every registration has run.
std::vector<FileCheckSpec>& Registry() {
    static std::vector<FileCheckSpec> checks;
    return checks;
}

}  // namespace

std::optional<CString> FileCheckContext::Folder(const char16_t* key) const {
    return paths.GetPath(key);
}

std::optional<CString> FileCheckContext::File(const char16_t* folderKey,
                                              const char16_t* fileName) const {
    std::optional<CString> folder = Folder(folderKey);
    if (folder)
        *folder += fileName;
    return folder;
}

FileCheckRegistration::FileCheckRegistration(FileCheckSpec spec) {
    Registry().push_back(spec);
}

const std::vector<FileCheckSpec>& RegisteredFileChecks() {
    static const std::vector<FileCheckSpec> sorted = [] {
        std::vector<FileCheckSpec> checks = Registry();
        std::stable_sort(
            checks.begin(), checks.end(),
            [](const FileCheckSpec& a, const FileCheckSpec& b) { return a.order < b.order; });
        return checks;
    }();
    return sorted;
}

}  // namespace kasys::tool
