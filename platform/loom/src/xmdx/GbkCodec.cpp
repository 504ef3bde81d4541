#include "xmdx/GbkCodec.h"

#include <cerrno>

#include "loom/Exception.h"

namespace loom::access {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// Converts all of `input`; on a sequence the target cannot take, calls
// `onInvalid` (which may append a replacement) and skips one input byte, or
// gives up when `onInvalid` is null. False when it gave up.
template <class OnInvalid>
bool Convert(iconv_t descriptor, std::string_view input, std::string& output, OnInvalid onInvalid) {
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        if (!onInvalid(output))
            return false;
        ++in;
        --inLeft;
    }
    return true;
}

}  // namespace

CGbkCodec::CGbkCodec() : toGbk_(iconv_open("GBK", "UTF-8")), fromGbk_(iconv_open("UTF-8", "GBK")) {
    if (toGbk_ == kNoConversion || fromGbk_ == kNoConversion) {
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
    auto [entry, added] = encoded_.try_emplace(text.str());
    if (!added)
        return entry->second;
    const std::string utf8 = text.ToUtf8();
    // A lone surrogate has no UTF-8 form: ToUtf8 replaced it, so the text no
    // longer reads back the same.
    const bool wellFormed = CString::FromUtf8(utf8) == text;
    std::string gbk;
    if (wellFormed && Convert(toGbk_, utf8, gbk, [](std::string&) { return false; })) {
        entry->second = std::move(gbk);
    }
    return entry->second;
}

const std::string& CGbkCodec::DecodeToUtf8(std::string_view gbk) {
    auto [entry, added] = decoded_.try_emplace(std::string(gbk));
    if (!added)
        return entry->second;
    Convert(fromGbk_, gbk, entry->second, [](std::string& output) {
        output += "\xEF\xBF\xBD";
        return true;
    });
    return entry->second;
}

}  // namespace loom::access
