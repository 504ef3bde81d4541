#include "classification/CRCJStructConfig.h"

#include <fcntl.h>
#include <unistd.h>

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxFileDataReadStream.h>
#include <loom/commkit/FileToolkit.h>

#include <cstdint>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "classification/GbkNames.h"
#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/LoaderMessages.h"

namespace {

namespace names = kasys::classification;

// Reads the record from the open file. The reading chain is released in the
// order root element, document, stream as the locals go out of scope.
std::unique_ptr<RCJStruct> ReadRecord(int descriptor) {
    loom::access::CFileDataReadStream stream(
        reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);

    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(root.FindChildElement(names::kCatalogElement).Detach());
    auto category = std::make_unique<CRCJCategoryConfig>();
    category->Load(root.FindChildElement(names::kCategoryElement).Detach());

    auto record = std::make_unique<RCJStruct>();
    record->pCatalog = catalog.release();
    record->pCategory = category.release();
    return record;
}

}  // namespace

void CRCJStructConfig::Load() {
    const std::optional<CString> file = kasys::config::LookUpConfigFile(
        kasys::config::kClassificationKey, kasys::config::kClassificationFileName);
    if (!file)
        return;
    const std::string path = loom::commkit::CFileToolkit::ToSystemPath(*file);
    const int descriptor = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        throw loom::Exception(kasys::config::kClassificationUnavailable, nullptr);
    std::unique_ptr<RCJStruct> record;
    try {
        record = ReadRecord(descriptor);
    } catch (...) {
        close(descriptor);
        throw;
    }
    close(descriptor);
    record_ = std::move(record);
}
