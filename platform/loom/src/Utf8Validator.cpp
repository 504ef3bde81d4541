#include "Utf8Validator.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace loom::access {
namespace {

// A shift-based state machine: the state is a bit offset into a 64-bit row per
// byte value, and the next state is `row[byte] >> state` (low six bits).
enum State : unsigned {
    kAccept = 0,
    kError = 6,
    kTail1 = 12,    // one continuation byte to go
    kTail2 = 18,    // two to go
    kTail2E0 = 24,  // after E0: A0..BF, then one
    kTail2ED = 30,  // after ED: 80..9F (no surrogates), then one
    kTail3 = 36,    // after F1..F3: three to go
    kTail3F0 = 42,  // after F0: 90..BF, then two
    kTail3F4 = 48,  // after F4: 80..8F (at most U+10FFFF), then two
};

using Rows = std::array<std::uint64_t, 256>;

constexpr void SetRange(Rows& rows, unsigned from, unsigned lo, unsigned hi, unsigned to) {
    for (unsigned byte = lo; byte <= hi; ++byte) {
        rows[byte] &= ~(std::uint64_t{63} << from);
        rows[byte] |= std::uint64_t{to} << from;
    }
}

constexpr Rows BuildRows() {
    Rows rows{};
    for (unsigned state = kAccept; state <= kTail3F4; state += 6)
        SetRange(rows, state, 0, 255, kError);
    SetRange(rows, kAccept, 0x01, 0x7F, kAccept);
    SetRange(rows, kAccept, 0xC2, 0xDF, kTail1);
    SetRange(rows, kAccept, 0xE0, 0xE0, kTail2E0);
    SetRange(rows, kAccept, 0xE1, 0xEC, kTail2);
    SetRange(rows, kAccept, 0xED, 0xED, kTail2ED);
    SetRange(rows, kAccept, 0xEE, 0xEF, kTail2);
    SetRange(rows, kAccept, 0xF0, 0xF0, kTail3F0);
    SetRange(rows, kAccept, 0xF1, 0xF3, kTail3);
    SetRange(rows, kAccept, 0xF4, 0xF4, kTail3F4);
    SetRange(rows, kTail1, 0x80, 0xBF, kAccept);
    SetRange(rows, kTail2, 0x80, 0xBF, kTail1);
    SetRange(rows, kTail2E0, 0xA0, 0xBF, kTail1);
    SetRange(rows, kTail2ED, 0x80, 0x9F, kTail1);
    SetRange(rows, kTail3, 0x80, 0xBF, kTail2);
    SetRange(rows, kTail3F0, 0x90, 0xBF, kTail2);
    SetRange(rows, kTail3F4, 0x80, 0x8F, kTail2);
    return rows;
}

constexpr Rows kRows = BuildRows();

inline unsigned Step(unsigned state, unsigned char byte) {
    return static_cast<unsigned>(kRows[byte] >> (state & 63)) & 63;
}

std::size_t FirstInvalidScalar(const unsigned char* text, std::size_t size) {
    unsigned state = kAccept;
    std::size_t sequenceStart = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (state == kAccept)
            sequenceStart = i;
        state = Step(state, text[i]);
        if (state == kError)
            return i;
    }
    return state == kAccept ? size : sequenceStart;
}

#if defined(__x86_64__)

// The lookup method of Keiser and Lemire ("Validating UTF-8 in less than one
// instruction per byte"): three table look-ups on the nibbles of each byte and
// its predecessor flag every error of a two-byte window; a saturating
// subtraction checks that third and fourth bytes are continuations.
constexpr std::uint8_t kTooShort = 1 << 0;   // lead or ASCII followed by a lead or ASCII
constexpr std::uint8_t kTooLong = 1 << 1;    // ASCII followed by a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;   // continuation after a continuation
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i Lookup(__m128i table, __m128i nibbles) {
    return _mm_shuffle_epi8(table, nibbles);
}

__attribute__((target("ssse3"))) inline __m128i HighNibbles(__m128i v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

class Ssse3Checker {
public:
    __attribute__((target("ssse3"))) Ssse3Checker()
        : error_(_mm_setzero_si128()),
          previous_(_mm_setzero_si128()),
          incomplete_(_mm_setzero_si128()),
          byte1High_(
              _mm_setr_epi8(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                            kTooLong, kTwoConts, kTwoConts, kTwoConts, kTwoConts,
                            kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
                            static_cast<char>(kTooShort | kTooLarge | kTooLarge1000 | kOverlong4))),
          byte1Low_(
              _mm_setr_epi8(static_cast<char>(kCarry | kOverlong3 | kOverlong2 | kOverlong4),
                            static_cast<char>(kCarry | kOverlong2), static_cast<char>(kCarry),
                            static_cast<char>(kCarry), static_cast<char>(kCarry | kTooLarge),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000 | kSurrogate),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000),
                            static_cast<char>(kCarry | kTooLarge | kTooLarge1000))),
          byte2High_(_mm_setr_epi8(
              kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
              kTooShort,
              static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 |
                                kOverlong4),
              static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge),
              static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge),
              static_cast<char>(kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge),
              kTooShort, kTooShort, kTooShort, kTooShort)) {}

    __attribute__((target("ssse3"))) void Check(__m128i input) {
        error_ = _mm_or_si128(error_, _mm_cmpeq_epi8(input, _mm_setzero_si128()));
        if (_mm_movemask_epi8(input) == 0) {
            // All ASCII: only a sequence left open by the block before is wrong.
            error_ = _mm_or_si128(error_, incomplete_);
        } else {
            CheckMultibyte(input);
            incomplete_ = IncompleteAtEnd(input);
        }
        previous_ = input;
    }

    // A sequence still open at the end of the text is an error too.
    __attribute__((target("ssse3"))) bool Valid() const {
        return IsZero(_mm_or_si128(error_, incomplete_));
    }

private:
    __attribute__((target("ssse3"))) static bool IsZero(__m128i v) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
    }

    __attribute__((target("ssse3"))) void CheckMultibyte(__m128i input) {
        const __m128i prev1 = _mm_alignr_epi8(input, previous_, 15);
        const __m128i special = _mm_and_si128(
            _mm_and_si128(Lookup(byte1High_, HighNibbles(prev1)),
                          Lookup(byte1Low_, _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
            Lookup(byte2High_, HighNibbles(input)));
        const __m128i prev2 = _mm_alignr_epi8(input, previous_, 14);
        const __m128i prev3 = _mm_alignr_epi8(input, previous_, 13);
        const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m128i mustContinue =
            _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
        error_ = _mm_or_si128(error_, _mm_xor_si128(mustContinue, special));
    }

    // Non-zero where the last three bytes start a sequence longer than what
    // remains of the block.
    __attribute__((target("ssse3"))) static __m128i IncompleteAtEnd(__m128i input) {
        const __m128i limits = _mm_setr_epi8(
            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
            static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
        return _mm_subs_epu8(input, limits);
    }

    __m128i error_;
    __m128i previous_;
    __m128i incomplete_;
    const __m128i byte1High_;
    const __m128i byte1Low_;
    const __m128i byte2High_;
};

__attribute__((target("ssse3"))) bool IsValidSsse3(const unsigned char* text, std::size_t size) {
    Ssse3Checker checker;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        checker.Check(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)));
    }
    if (i < size) {
        // The tail, padded with blanks (ASCII, so it closes nothing and opens nothing).
        alignas(16) unsigned char last[16];
        for (std::size_t k = 0; k < 16; ++k)
            last[k] = i + k < size ? text[i + k] : ' ';
        checker.Check(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    }
    return checker.Valid();
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

#endif

}  // namespace

bool Utf8Validator::IsValid(const char* text, std::size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
#if defined(__x86_64__)
    if (HasSsse3())
        return IsValidSsse3(bytes, size);
#endif
    return FirstInvalidScalar(bytes, size) == size;
}

std::size_t Utf8Validator::FirstInvalid(const char* text, std::size_t size) {
    return FirstInvalidScalar(reinterpret_cast<const unsigned char*>(text), size);
}

}  // namespace loom::access
