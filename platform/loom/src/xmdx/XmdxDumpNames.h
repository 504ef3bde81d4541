#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "xmdx/GbkCodec.h"

namespace loom::access {

// The names of one document as the dump writes them, each distinct name
// decoded and judged once: documents repeat the same few names many times.
class XmdxDumpNames {
public:
    struct Name {
        std::string utf8;
        // Why the dump cannot write it so that it compiles back to the same
        // bytes; nothing when it can.
        std::optional<std::string> fault;
    };

    // The name of GBK bytes `gbk`, which outlive this object (they lie in the
    // document).
    const Name& Of(std::string_view gbk);

private:
    Name Judge(std::string_view gbk);

    CGbkCodec codec_;
    std::unordered_map<std::string_view, Name> names_;
};

}  // namespace loom::access
