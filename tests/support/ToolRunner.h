#pragma once

#include <string>
#include <vector>

namespace kasys::test {

struct ToolResult {
    int exitCode = -1;  // the exit status; 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// Runs the built kasysconfig with `args` (no shell) and collects its output.
// "--plugin <built KaSystemConfig.so>" is put first unless `args` holds a
// "--plugin" of its own. With `standardOutput`, the program writes its
// standard output to that existing file instead (`out` stays empty).
ToolResult RunTool(std::vector<std::string> args, const std::string& standardOutput = {});

// The built program and plug-in.
std::string ToolPath();
std::string BuiltPluginPath();

}  // namespace kasys::test
