#pragma once

#include <string>
#include <vector>

namespace kasys::test {

struct ToolResult {
    int exitCode = -1;  // the exit status; 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// Where a program's standard error goes: a pipe, or a pseudo-terminal (what
// the program writes to it reaches `err` as a terminal gives it: "\n" as
// "\r\n").
enum class ErrorOutput { kPipe, kTerminal };

// Runs the program `argv[0]` with the arguments after it (no shell) and
// collects its output. With `standardOutput`, the program writes its standard
// output to that existing file instead (`out` stays empty).
ToolResult RunProgram(const std::vector<std::string>& argv,
                      ErrorOutput errorOutput = ErrorOutput::kPipe,
                      const std::string& standardOutput = {});

// Runs the built kasysconfig with `args`. "--plugin <built KaSystemConfig.so>"
// is put first unless `args` holds a "--plugin" of its own.
ToolResult RunTool(std::vector<std::string> args, const std::string& standardOutput = {});
// The same, with standard error on a pseudo-terminal.
ToolResult RunToolOnTerminal(std::vector<std::string> args);

// The built programs and plug-in.
std::string ToolPath();
std::string XmdxPath();
std::string BuiltPluginPath();

}  // namespace kasys::test
