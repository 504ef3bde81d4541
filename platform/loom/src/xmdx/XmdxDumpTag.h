#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "loom/access/XmdxElementView.h"
#include "xmdx/XmdxDumpNames.h"

namespace loom::access {

// Appends the start tag that `xmdx dump` writes for `element` at `depth`:
// its indentation, its name and its attributes with their values escaped,
// up to the ">" or "/>" without the line end. When `nameStarts` is not null,
// it receives the byte offset in `out` of each attribute's name, in the
// record's order.
void AppendDumpStartTag(std::string& out, XmdxDumpNames& names, const CXmdxElementView& element,
                        std::size_t depth, std::vector<std::size_t>* nameStarts = nullptr);

}  // namespace loom::access
