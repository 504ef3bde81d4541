#include "IconvDecoder.h"

#include <iconv.h>

#include <cerrno>
#include <cwchar>
#include <memory>

namespace loom::access {
namespace {

static_assert(sizeof(wchar_t) == 4, "iconv's WCHAR_T is taken to hold whole code points");

constexpr std::size_t kBlockChars = 16384;
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return handle_ != kNoConverter; }
    // One iconv call; false with errno set when it stopped early.
    bool Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        char* cursor = const_cast<char*>(in);
        const bool ok = iconv(handle_, &cursor, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
        in = cursor;
        return ok;
    }

private:
    iconv_t handle_;
};

// Appends the UTF-8 form of code points to `out`, stopping at a NUL (which XML
// does not allow); false when it stopped there.
bool AppendUtf8(const wchar_t* codes, std::size_t count, char*& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto code = static_cast<char32_t>(codes[i]);
        if (code < 0x80) {
            if (code == 0)
                return false;
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

std::string Failure(const char* encoding, const char* what) {
    return std::string(what) + " in " + encoding + " text";
}

}  // namespace

IconvDecoder::Result IconvDecoder::Decode(const char* encoding, const char* input,
                                          std::size_t size) {
    Result result;
    Converter converter("WCHAR_T", encoding);
    if (!converter.IsOpen()) {
        result.description = std::string("no converter for encoding ") + encoding;
        return result;
    }
    // A code point takes at most 1.5 times its bytes in UTF-8 when it comes
    // from GB18030 or UTF-16 (two bytes become at most three, four stay four).
    result.text = ByteBuffer(size + size / 2 + 4);
    char* out = result.text.data();
    const auto block = std::make_unique<wchar_t[]>(kBlockChars);
    const char* in = input;
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char* blockOut = reinterpret_cast<char*>(block.get());
        std::size_t blockLeft = kBlockChars * sizeof(wchar_t);
        const bool complete = converter.Convert(in, inLeft, blockOut, blockLeft);
        const int error = errno;
        const std::size_t produced = kBlockChars - blockLeft / sizeof(wchar_t);
        const bool clean = AppendUtf8(block.get(), produced, out);
        result.text.Resize(static_cast<std::size_t>(out - result.text.data()));
        if (!clean) {
            result.description = Failure(encoding, "NUL character");
            return result;
        }
        if (!complete && error != E2BIG) {
            result.description = Failure(
                encoding, error == EINVAL ? "incomplete byte sequence" : "invalid byte sequence");
            return result;
        }
    }
    result.ok = true;
    return result;
}

std::size_t IconvDecoder::EncodedLength(const char* encoding, std::string_view utf8) {
    Converter converter(encoding, "UTF-8");
    if (!converter.IsOpen())
        return utf8.size();
    std::size_t length = 0;
    char scratch[4096];
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* out = scratch;
        std::size_t outLeft = sizeof scratch;
        const bool complete = converter.Convert(in, inLeft, out, outLeft);
        length += sizeof scratch - outLeft;
        if (!complete && errno != E2BIG)
            return utf8.size();
    }
    return length;
}

}  // namespace loom::access
