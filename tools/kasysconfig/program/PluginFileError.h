#pragma once

// The plug-in's errors keep their own text, which clients rely on; the one
// that names a file names it as the file layer builds the path (the list
// column error: "找不到列配置文件" glued to "d/界面配置\标准配置\列配置\工程量.xml").

#include <optional>
#include <string>

namespace kasys::tool {

// The path of the file that a plug-in error message (UTF-8) names, as the
// file system sees it; nothing when the message names no file.
std::optional<std::string> FileOfPluginError(const std::string& message);

}  // namespace kasys::tool
