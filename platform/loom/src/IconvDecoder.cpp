#include "IconvDecoder.h"

#include <cerrno>
#include <memory>

#include "Utf8Encoding.h"

namespace loom::access {
namespace {

static_assert(sizeof(wchar_t) == 4, "iconv's WCHAR_T is taken to hold whole code points");

constexpr std::size_t kBlockChars = 16384;

// Appends the UTF-8 form of code points, stopping at a NUL (which XML does not
// allow); false when it stopped there.
bool AppendBlock(const wchar_t* codes, std::size_t count, char*& out) {
    for (std::size_t i = 0; i < count; ++i) {
        if (codes[i] == 0)
            return false;
        out = AppendUtf8(static_cast<char32_t>(codes[i]), out);
    }
    return true;
}

}  // namespace

TranscodedText IconvDecoder::Decode(const char* encoding, const char* input, std::size_t size) {
    TranscodedText result;
    IconvConverter converter("WCHAR_T", encoding);
    if (!converter.IsOpen()) {
        result.description = std::string("no converter for encoding ") + encoding;
        return result;
    }
    // Two bytes of UTF-16 become at most three of UTF-8; four stay four.
    result.text = ByteBuffer(size + size / 2 + 4);
    char* out = result.text.data();
    const auto block = std::make_unique<wchar_t[]>(kBlockChars);
    const char* in = input;
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char* blockOut = reinterpret_cast<char*>(block.get());
        std::size_t blockLeft = kBlockChars * sizeof(wchar_t);
        const int error = converter.Convert(in, inLeft, blockOut, blockLeft) ? 0 : errno;
        const bool clean = AppendBlock(block.get(), kBlockChars - blockLeft / sizeof(wchar_t), out);
        result.text.Resize(static_cast<std::size_t>(out - result.text.data()));
        if (!clean) {
            result.description = IconvConverter::DescribeFault(encoding, 0);
            return result;
        }
        if (error != 0 && error != E2BIG) {
            result.description = IconvConverter::DescribeFault(encoding, error);
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace loom::access
