/*
 * Converts between UTF-8 and GBK through two iconv descriptors that stay open as long as the codec
 * does. Encode takes a text through UTF-8 to GBK and remembers each outcome, while DecodeToUtf8
 * converts anew on each call.
 */
#include "xmdx/GbkCodec.h"

#include <cerrno>

#include "loom/Exception.h"

namespace loom::access {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// Converts all of `input`; false when it holds a sequence that the target
// cannot take.
bool Convert(iconv_t descriptor, std::string_view input, std::string& output) {
    // Puts the descriptor back in its initial state, so that a conversion that failed halfway
    // leaves nothing behind for this one.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        // E2BIG only means that the 256-byte buffer is full: its bytes are already appended and
        // the loop goes on from `in`. Other errors, a sequence cut off at the end among them, end
        // the conversion.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG)
            return false;
    }
    return true;
}

}  // namespace

CGbkCodec::CGbkCodec() : toGbk_(iconv_open("GBK", "UTF-8")), fromGbk_(iconv_open("UTF-8", "GBK")) {
    if (toGbk_ == kNoConversion || fromGbk_ == kNoConversion) {
        // The destructor does not run when a constructor throws, so the descriptor that did open
        // is closed here.
        if (toGbk_ != kNoConversion)
            iconv_close(toGbk_);
        if (fromGbk_ != kNoConversion)
            iconv_close(fromGbk_);
        throw loom::Exception(u"the C library offers no conversion for code page 936 (GBK)",
                              nullptr);
    }
}

CGbkCodec::~CGbkCodec() {
    iconv_close(toGbk_);
    iconv_close(fromGbk_);
}

const std::optional<std::string>& CGbkCodec::Encode(const CString& text) {
    // The new entry starts as nothing, so a text that fails below is remembered as a failure too.
    auto [entry, added] = encoded_.try_emplace(text.str());
    if (!added)
        return entry->second;
    const std::string utf8 = text.ToUtf8();
    // A lone surrogate has no UTF-8 form: ToUtf8 replaced it, so the text no
    // longer reads back the same.
    const bool wellFormed = CString::FromUtf8(utf8) == text;
    std::string gbk;
    if (wellFormed && Convert(toGbk_, utf8, gbk)) {
        entry->second = std::move(gbk);
    }
    return entry->second;
}

std::optional<std::string> CGbkCodec::DecodeToUtf8(std::string_view gbk) {
    std::string utf8;
    if (!Convert(fromGbk_, gbk, utf8))
        return std::nullopt;
    return utf8;
}

}  // namespace loom::access
