// kasys_schemas FOLDER: writes the XML Schema of each configuration file and
// the XML catalog of the schemas into FOLDER (run by the build).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "loading/FileShapes.h"
#include "tools/schemas/SchemaWriter.h"

namespace {

bool Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (out)
        return true;
    std::cerr << "kasys_schemas: cannot write " << file.string() << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kasys_schemas FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool written = true;
    for (const kasys::loading::FileShape& file : kasys::loading::shapes::kFiles)
        written &= Write(folder / file.schemaName, kasys::schemas::SchemaWriter(file).Text());
    written &= Write(folder / "catalog.xml", kasys::schemas::CatalogText());
    return written ? 0 : 1;
}
