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
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!ParseLine(line, file, lineNumber, overrides, error))
            return false;
    }
    return true;
}
