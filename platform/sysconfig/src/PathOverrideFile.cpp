#include "PathOverrideFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "PathText.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

CString LinePrefix(const CString& file, int lineNumber) {
    return file + u": line " + CString::FromUtf8(std::to_string(lineNumber)) + u": ";
}

bool ReadWholeFile(const CString& file, std::string& bytes, CString& error) {
    CString osPath = file;
    osPath.Replace(u"\\", u"/");
    std::ifstream in(osPath.ToUtf8(), std::ios::binary);
    if (!in) {
        error = file + u": cannot open: " + CString::FromUtf8(std::strerror(errno));
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = file + u": cannot read";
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
        error = LinePrefix(file, lineNumber) + u"expected key=path, found \"" + text + u"\"";
        return false;
    }
    CString key = text.Left(split);
    CString path = text.Mid(split + 1);
    key.Trim();
    path.Trim();
    if (key.IsEmpty()) {
        error = LinePrefix(file, lineNumber) + u"empty key in \"" + text + u"\"";
        return false;
    }
    overrides.push_back(PathOverride{key, ResolveAgainst(FolderOf(file), path)});
    return true;
}

}  // namespace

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
