#pragma once

// Messages of the errors that loaders raise; the checker of the host program
// names them where it reports a file the loader would refuse.

namespace kasys::loading {

// Followed by the path of the missing list-column file.
inline constexpr const char16_t* kListColumnFileMissing = u"找不到列配置文件";
// The classification file cannot be opened.
inline constexpr const char16_t* kClassificationUnavailable = u"材机分类配置无法获取。";

}  // namespace kasys::loading
