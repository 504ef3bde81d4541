/*
 * Asks a caller-supplied source for the path table on each look-up and passes a missing table on
 * as an empty optional.
 */
#include "loading/ConfigPaths.h"

#include <sysconfig/ISysConfigService.h>

namespace kasys::loading {

ConfigPaths ConfigPaths::Of(ISysPathConfig& table) {
    return ConfigPaths([&table] { return &table; });
}

std::optional<CString> ConfigPaths::Path(const char16_t* key) const {
    // Calling an empty std::function throws, so default-made paths are tested first.
    ISysPathConfig* const table = source_ ? source_() : nullptr;
    if (!table)
        return std::nullopt;
    return table->GetPath(key);
}

std::optional<CString> ConfigPaths::File(const char16_t* folderKey,
                                         const char16_t* fileName) const {
    std::optional<CString> folder = Path(folderKey);
    // No separator is added: folder "a\" and name "b.xml" give "a\b.xml", but folder "a" gives
    // "ab.xml".
    if (folder)
        *folder += fileName;
    return folder;
}

}  // namespace kasys::loading
