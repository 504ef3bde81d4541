/*
 * Runs the tool with --json ahead of a command and compares its output as text, not as parsed
 * JSON. RunJson builds the arguments, Answer compacts the output and ExpectAnswers does both for a
 * list of cases. Expected texts therefore hold no white space outside strings, and the order of
 * their members counts.
 */
#pragma once

// Running kasysconfig with --json on a configuration folder and comparing its
// answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ToolRunner.h"

namespace kasys::test {

inline const std::filesystem::path& SampleConfig() {
    // Built at the first call, so static initializers of other sources can use it too.
    static const std::filesystem::path sample =
        std::filesystem::path(KASYS_SOURCE_DIR) / "examples/config";
    return sample;
}

// Standard output without the white space that JSON allows between tokens.
inline std::string Answer(const ToolResult& result) {
    std::string compact;
    bool inString = false;
    bool escaped = false;
    for (const char c : result.out) {
        if (inString) {
            // A backslash shields the character after it: in "a\" b" the middle quote does not end
            // the string, so the blank behind it is kept.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        compact += c;
    }
    return compact;
}

inline ToolResult RunJson(const std::filesystem::path& config,
                          const std::vector<std::string>& command) {
    std::vector<std::string> args = {"--config", config.string(), "--json"};
    args.insert(args.end(), command.begin(), command.end());
    return RunTool(std::move(args));
}

struct CommandCase {
    const char* label;
    std::vector<std::string> command;
    std::string json;
};

// Each command exits 0 with exactly its JSON answer.
inline void ExpectAnswers(const std::filesystem::path& config,
                          const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        const ToolResult result = RunJson(config, c.command);
        // The tool's error output is added to a failure, since the answer alone may not tell why
        // it stopped.
        EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
        EXPECT_EQ(Answer(result), c.json) << c.label;
    }
}

}  // namespace kasys::test
