#include "tools/cli/TerminalProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace kasys::cli {
namespace {

// Back to the start of the line and wipe it.
constexpr const char* kWipeLine = "\r\033[K";
constexpr std::size_t kColumnsWithoutSize = 80;

std::size_t TerminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kColumnsWithoutSize;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A character outside ASCII takes two columns at most (the CJK ones do).
std::size_t ColumnsOf(char lead) {
    return static_cast<unsigned char>(lead) < 0x80 ? 1 : 2;
}

// The start of `text` that fits in `columns`, cut between characters.
std::string Fitting(const std::string& text, std::size_t columns) {
    std::size_t used = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsContinuationByte(text[at]))
            continue;
        used += ColumnsOf(text[at]);
        if (used > columns)
            return text.substr(0, at);
    }
    return text;
}

}  // namespace

TerminalProgress::TerminalProgress(bool wanted) : active_(wanted && ::isatty(STDERR_FILENO)) {}

TerminalProgress::~TerminalProgress() {
    Clear();
}

void TerminalProgress::Show(const std::string& text) {
    if (!active_)
        return;
    // One column stays free: a line that fills the terminal would wrap.
    Write(kWipeLine + Fitting(text, TerminalColumns() - 1));
    shown_ = true;
}

void TerminalProgress::Clear() {
    if (!shown_)
        return;
    Write(kWipeLine);
    shown_ = false;
}

// Unbuffered, so that the line shows while the work goes on. A line that
// cannot be written is not worth failing the work for.
void TerminalProgress::Write(const std::string& bytes) const {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t got = ::write(STDERR_FILENO, bytes.data() + written, bytes.size() - written);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        written += static_cast<std::size_t>(got);
    }
}

}  // namespace kasys::cli
