// The baseline of the whole-process benchmarks: loads each file with pugixml
// (load_file, default options), as a program that only parses would.
//
//   pugixml_load FILE...            exit 1 when a file does not parse
//   pugixml_load --gbk FILE...      converts each from GBK with iconv first
//   pugixml_load --read FILE...     then reads the name and value of every
//                                   attribute of every element, as the least
//                                   that a table made from the parse must do

#include <iconv.h>

#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// The bytes of `file` converted from GBK to UTF-8; empty when that fails.
std::string FromGbk(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string converted(bytes.size() * 3 / 2 + 16, '\0');
    char* input = bytes.data();
    std::size_t inputLeft = bytes.size();
    char* output = converted.data();
    std::size_t outputLeft = converted.size();
    const bool ok =
        iconv(converter, &input, &inputLeft, &output, &outputLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    converted.resize(ok ? converted.size() - outputLeft : 0);
    return converted;
}

// The bytes of every attribute name and value under `node`, counted so that
// the reads are not optimised away.
std::size_t ReadAttributes(const pugi::xml_node& node) {
    std::size_t bytes = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            bytes += std::strlen(attribute.name()) + std::strlen(attribute.value());
        bytes += ReadAttributes(child);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool gbk = argc > first && std::string_view(argv[first]) == "--gbk";
    first += gbk;
    const bool read = argc > first && std::string_view(argv[first]) == "--read";
    first += read;
    int status = 0;
    std::size_t bytes = 0;
    for (int i = first; i < argc; ++i) {
        pugi::xml_document document;
        const pugi::xml_parse_result result =
            gbk ? [&] {
                const std::string text = FromGbk(argv[i]);
                return document.load_buffer(text.data(), text.size());
            }()
                : document.load_file(argv[i]);
        if (!result) {
            std::cerr << argv[i] << ": " << result.description() << "\n";
            status = 1;
        }
        if (read)
            bytes += ReadAttributes(document);
    }
    if (read)
        std::cout << bytes << " bytes of attributes\n";
    return status;
}
