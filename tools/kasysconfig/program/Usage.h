#pragma once

#include <string>

namespace kasys::tool {

// The program's usage: its synopsis, its options and every registered command
// with its synopsis and description.
std::string UsageText();

}  // namespace kasys::tool
