#pragma once

// The classification loaded as the structure configuration loads it (catalog
// first, then the category table, over one reading chain), for the
// benchmarks that time its load and its destruction.

#include <fcntl.h>
#include <unistd.h>

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxFileDataReadStream.h>

#include <cstdint>
#include <memory>
#include <string>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "loading/GbkNames.h"
#include "service/IRCJStructConfig.h"

namespace kasys::bench {

inline std::unique_ptr<RCJStruct> LoadClassification(loom::access::IRandomReadStream& stream) {
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);
    auto record = std::make_unique<RCJStruct>();
    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(root.FindChildElement(kasys::loading::kCatalogElement).Detach());
    record->pCatalog = catalog.release();
    auto category = std::make_unique<CRCJCategoryConfig>();
    category->Load(root.FindChildElement(kasys::loading::kCategoryElement).Detach());
    record->pCategory = category.release();
    return record;
}

// Open, read through a file stream, close; null when the file cannot be opened.
inline std::unique_ptr<RCJStruct> LoadClassificationFile(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    std::unique_ptr<RCJStruct> record;
    try {
        loom::access::CFileDataReadStream stream(
            reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
        record = LoadClassification(stream);
    } catch (...) {
        close(descriptor);
        throw;
    }
    close(descriptor);
    return record;
}

}  // namespace kasys::bench
