#pragma once

#include <atl/CString.h>

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace loom::access {

// Conversions between texts and code page 936 (GBK) through iconv; encoding
// keeps a cache, as documents repeat the same few names many times.
class CGbkCodec {
public:
    // Throws loom::Exception when the C library has no GBK conversion.
    CGbkCodec();
    ~CGbkCodec();
    CGbkCodec(const CGbkCodec&) = delete;
    CGbkCodec& operator=(const CGbkCodec&) = delete;

    // The GBK bytes of `text`; nothing when code page 936 cannot hold it.
    const std::optional<std::string>& Encode(const CString& text);
    // The UTF-8 of GBK bytes; nothing when they hold a sequence that is not GBK.
    std::optional<std::string> DecodeToUtf8(std::string_view gbk);

private:
    iconv_t toGbk_;
    iconv_t fromGbk_;
    std::unordered_map<std::u16string, std::optional<std::string>> encoded_;
};

}  // namespace loom::access
