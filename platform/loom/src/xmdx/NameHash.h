#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace loom::access {

// Hashes names kept as std::string and looked up as views, so that a look-up
// (with std::equal_to<> as the comparison) copies nothing.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>()(name);
    }
};

}  // namespace loom::access
