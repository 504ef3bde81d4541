#include "Gb18030Decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "ByteWords.h"
#include "Utf8Encoding.h"

namespace loom::access {
namespace {

constexpr char kEncoding[] = "GB18030";
constexpr int kNoFault = -1;

// The UTF-8 of one character of the BMP, and its length (0: not in the table).
// Four bytes, so that it is copied with one store.
struct Utf8Code {
    char bytes[3];
    std::uint8_t length;
};
static_assert(sizeof(Utf8Code) == 4);

// What iconv decodes each two-byte code into, indexed by lead << 8 | trail.
class PairTable {
public:
    PairTable() : codes_(0x10000, Utf8Code{}) {
        IconvConverter converter("WCHAR_T", kEncoding);
        if (!converter.IsOpen())
            return;
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                codes_[lead << 8 | trail] = Ask(converter, lead, trail);
            }
        }
    }

    const Utf8Code* data() const { return codes_.data(); }

private:
    static Utf8Code Ask(IconvConverter& converter, unsigned lead, unsigned trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const char* in = pair;
        std::size_t inLeft = sizeof pair;
        wchar_t decoded = 0;
        char* out = reinterpret_cast<char*>(&decoded);
        std::size_t outLeft = sizeof decoded;
        Utf8Code code{};
        const bool complete = converter.Convert(in, inLeft, out, outLeft);
        if (complete && outLeft == 0 && decoded != 0 && decoded < 0x10000) {
            char utf8[4];
            const auto length =
                static_cast<std::size_t>(AppendUtf8(char32_t(decoded), utf8) - utf8);
            std::memcpy(code.bytes, utf8, length);
            code.length = static_cast<std::uint8_t>(length);
        }
        return code;
    }

    std::vector<Utf8Code> codes_;
};

const Utf8Code* Pairs() {
    static const PairTable table;
    return table.data();
}

// Number of bytes, of the eight at `in`, before the first that is not ASCII
// or is NUL.
unsigned PlainAsciiPrefix(const char* in) {
    const std::uint64_t word = bytewords::WordAt(in);
    // The lowest flagged byte is exactly the first NUL or non-ASCII byte.
    const std::uint64_t stops = (word & bytewords::kHighBits) | bytewords::BytesBelow(word, 1);
    return stops ? static_cast<unsigned>(__builtin_ctzll(stops)) / 8 : 8;
}

struct Step {
    int fault;  // kNoFault, or the error that iconv gave
    const char* in;
    char* out;
};

// Decodes the one sequence at `in` with iconv itself.
Step DecodeOne(IconvConverter& converter, const char* in, const char* end, char* out) {
    std::size_t inLeft = std::min<std::size_t>(4, static_cast<std::size_t>(end - in));
    wchar_t decoded = 0;
    char* decodedOut = reinterpret_cast<char*>(&decoded);
    std::size_t decodedLeft = sizeof decoded;
    const char* const start = in;
    const int error = converter.Convert(in, inLeft, decodedOut, decodedLeft) ? 0 : errno;
    // iconv stops after one character for want of room; that is success.
    if (in == start || decoded == 0)
        return {error && error != E2BIG ? error : EILSEQ, in, out};
    return {kNoFault, in, AppendUtf8(static_cast<char32_t>(decoded), out)};
}

// Decodes [in, end) into `out`, which has room enough; gives the fault that
// stopped it (0 for a NUL character), or kNoFault.
Step DecodeAll(const char* in, const char* const end, char* out) {
    const Utf8Code* const pairs = Pairs();
    std::optional<IconvConverter> converter;
    while (in < end) {
        const auto lead = static_cast<unsigned char>(*in);
        if (lead < 0x80) {
            if (end - in >= 8) {
                // Copies eight bytes and keeps those that are plain ASCII.
                const unsigned plain = PlainAsciiPrefix(in);
                std::memcpy(out, in, 8);
                in += plain;
                out += plain;
                if (plain)
                    continue;
            }
            if (lead == 0)
                return {0, in, out};
            *out++ = *in++;
            continue;
        }
        if (end - in >= 2) {
            // The step to the next code does not wait for the table: nearly
            // every code is three bytes in UTF-8, which a well-predicted test
            // confirms, rather than adding the length loaded from the table.
            const Utf8Code& code = pairs[lead << 8 | static_cast<unsigned char>(in[1])];
            std::memcpy(out, &code, sizeof code);
            if (code.length == 3) {
                in += 2;
                out += 3;
                continue;
            }
            if (code.length) {
                in += 2;
                out += code.length;
                continue;
            }
        }
        if (!converter)
            converter.emplace("WCHAR_T", kEncoding);
        if (!converter->IsOpen())
            return {EILSEQ, in, out};
        const Step step = DecodeOne(*converter, in, end, out);
        if (step.fault != kNoFault)
            return step;
        in = step.in;
        out = step.out;
    }
    return {kNoFault, in, out};
}

}  // namespace

TranscodedText Gb18030Decoder::Decode(const char* input, std::size_t size) {
    TranscodedText result;
    // ASCII stays one byte, two-byte codes become at most three, four-byte
    // codes at most four; four bytes more let a three-byte code be stored as four.
    result.text = ByteBuffer(size + size / 2 + 4);
    const Step step = DecodeAll(input, input + size, result.text.data());
    result.text.Resize(static_cast<std::size_t>(step.out - result.text.data()));
    result.ok = step.fault == kNoFault;
    if (!result.ok)
        result.description = IconvConverter::DescribeFault(kEncoding, step.fault);
    return result;
}

}  // namespace loom::access
