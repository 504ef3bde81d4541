// The baseline of the whole-process benchmarks: loads each file with pugixml
// (load_file, default options), as a program that only parses would.
//
//   pugixml_load FILE...            exit 1 when a file does not parse
//   pugixml_load --gbk FILE...      converts each from GBK with iconv first

#include <iconv.h>

#include <pugixml.hpp>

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

}  // namespace

int main(int argc, char** argv) {
    const bool gbk = argc > 1 && std::string_view(argv[1]) == "--gbk";
    int status = 0;
    for (int i = gbk ? 2 : 1; i < argc; ++i) {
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
    }
    return status;
}
