#include "PathOverrideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "PathText.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The file's path as the file system sees it: '\' separates folders as '/' does.
CString SystemPath(const CString& file) {
    CString path = file;
    path.Replace(u"\\", u"/");
    return path;
}

CString Failure(const CString& file, const char16_t* what, const char* reason) {
    return SystemPath(file) + what + CString::FromUtf8(reason);
}

// Closes the descriptor it holds.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        // A failed open leaves -1 here, and then there is nothing to close.
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        // A read interrupted by a signal before it got data fails with EINTR; it passes both tests
        // and the loop simply tries again.
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// Opened without waiting (a named pipe would block in open()), and read only
// when it is a regular file: a folder, a device or a pipe is refused at once.
bool ReadWholeFile(const CString& file, std::string& bytes, CString& error) {
    const FileDescriptor in(
        ::open(SystemPath(file).ToUtf8().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) {
        error = Failure(file, u": cannot open: ", std::strerror(errno));
        return false;
    }
    struct stat status {};
    // The type is asked of the open descriptor, not of the path, so the file that is checked is
    // the one that is read even if the path is replaced meanwhile.
    if (::fstat(in.get(), &status) != 0) {
        error = Failure(file, u": cannot read: ", std::strerror(errno));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = Failure(file, u": cannot read: ",
                        S_ISDIR(status.st_mode) ? "it is a folder" : "not a regular file");
        return false;
    }
    if (!ReadAll(in.get(), bytes)) {
        error = Failure(file, u": cannot read: ", std::strerror(errno));
        return false;
    }
    return true;
}

// "UTF-16 LE" or "UTF-16 BE" for a text that starts with that form's
// byte-order mark, or whose first character has a zero byte beside a
// non-zero one; null for any other.
const char* Utf16FormOf(std::string_view bytes) {
    if (bytes.size() < 2)
        return nullptr;
    const bool firstZero = bytes[0] == '\0';
    const bool secondZero = bytes[1] == '\0';
    if (bytes.starts_with("\xFF\xFE") || (secondZero && !firstZero))
        return "UTF-16 LE";
    if (bytes.starts_with("\xFE\xFF") || (firstZero && !secondZero))
        return "UTF-16 BE";
    return nullptr;
}

// The line at the front of `rest`, taken off it. A line ends at LF, CR LF or
// a lone CR (a file from an old Mac editor).
std::string_view NextLine(std::string_view& rest) {
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos)
        rest = {};
    else
        rest.remove_prefix(rest.substr(end).starts_with("\r\n") ? end + 2 : end + 1);
    return line;
}

// One line; false with `error` set when it is malformed. Blank and comment
// lines leave `overrides` unchanged.
bool ParseLine(std::string_view line, const CString& file, int lineNumber,
               std::vector<PathOverride>& overrides, CString& error) {
    CString text = CString::FromUtf8(line);
    text.Trim();
    if (text.IsEmpty() || text[0] == u'#')
        return true;
    const int split = text.Find(u'=');
    if (split < 0) {
        error = OverrideLinePrefix(file, lineNumber) + u"expected key=path, found \"" +
                PrintableText(text) + u"\"";
        return false;
    }
    CString key = text.Left(split);
    CString path = text.Mid(split + 1);
    key.Trim();
    path.Trim();
    if (key.IsEmpty()) {
        error =
            OverrideLinePrefix(file, lineNumber) + u"empty key in \"" + PrintableText(text) + u"\"";
        return false;
    }
    // The operating system would take the path as cut at the NUL.
    if (path.Find(u'\0') >= 0) {
        error = OverrideLinePrefix(file, lineNumber) + u"the path holds a NUL character: \"" +
                PrintableText(text) + u"\"";
        return false;
    }
    overrides.push_back(PathOverride{key, ResolveAgainst(FolderOf(file), path), lineNumber});
    return true;
}

}  // namespace

CString OverrideLinePrefix(const CString& file, int line) {
    return SystemPath(file) + u": line " + CString::FromUtf8(std::to_string(line)) + u": ";
}

CString PrintableText(const CString& text) {
    return CString::FromUtf8(PrintableUtf8(text.ToUtf8()));
}

bool ReadPathOverrides(const CString& file, std::vector<PathOverride>& overrides, CString& error) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes, error))
        return false;
    std::string_view rest(bytes);
    if (rest.starts_with(kUtf8ByteOrderMark))
        rest.remove_prefix(kUtf8ByteOrderMark.size());
    else if (const char* form = Utf16FormOf(rest)) {
        error = SystemPath(file) + u": the file is " + CString::FromUtf8(form) +
                u"; key=path lines are read as UTF-8";
        return false;
    }
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        if (!ParseLine(NextLine(rest), file, lineNumber, overrides, error))
            return false;
    }
    return true;
}
