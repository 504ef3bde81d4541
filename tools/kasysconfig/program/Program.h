#pragma once

#include <string>
#include <vector>

namespace kasys::tool {

// Runs the program with the arguments after its name and returns the exit
// status: 0 answered, 1 problems found by `check`, 2 usage error, 3 plug-in or
// configuration error.
int RunProgram(const std::vector<std::string>& args);

}  // namespace kasys::tool
