// Writes a generated classification document for whole-process benchmarks:
//
//   make_classification OUT.xmdx ITEMS [--one-id]
//
// ITEMS catalog items in groups of 100 under "Catalog", with all seven
// attributes, and one "Category" entry per item naming its ID. With --one-id
// every item has the same classification ID and every entry but the first
// names an ID that the catalog does not hold: a finding at nearly every
// element for `kasysconfig check`.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/ClassificationDocument.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--one-id")) {
        std::cerr << "usage: make_classification OUT.xmdx ITEMS [--one-id]\n";
        return 2;
    }
    const long items = std::strtol(argv[2], nullptr, 10);
    if (items <= 0 || items > 100000000) {
        std::cerr << "make_classification: ITEMS must be between 1 and 100000000\n";
        return 2;
    }
    const std::vector<std::uint8_t> bytes =
        kasys::bench::GenerateClassification(static_cast<std::uint32_t>(items), argc == 4);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make_classification: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
