#pragma once

// A line on standard error that tells what long work is doing, shown only when
// standard error is a terminal: each Show replaces the line, and the line is
// wiped when the work is done, so that nothing of it stays in the output.

#include <string>

namespace kasys::cli {

class TerminalProgress {
public:
    // `wanted`: whether the program shows progress at all (not with --json,
    // say); it is shown only when standard error is a terminal as well.
    explicit TerminalProgress(bool wanted);
    // Wipes the line.
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Replaces the line with `text` (UTF-8), cut to what fits on one line.
    void Show(const std::string& text);
    // Wipes the line; a later Show shows a new one.
    void Clear();

private:
    void Write(const std::string& bytes) const;

    bool active_;
    bool shown_ = false;
};

}  // namespace kasys::cli
