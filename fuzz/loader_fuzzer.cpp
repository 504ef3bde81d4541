// The libFuzzer program of one loader target, named by KASYS_FUZZ_TARGET.
// A fault that FuzzOneInput finds aborts, so that libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/LoaderFuzzing.h"

namespace {

const kasys::fuzz::LoaderTarget& Target() {
    static const kasys::fuzz::LoaderTarget* const target =
        kasys::fuzz::FindLoaderTarget(KASYS_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no loader target \"%s\"\n", KASYS_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto fault = kasys::fuzz::FuzzOneInput(Target(), {data, size})) {
        std::fprintf(stderr, "%s: %s\n", KASYS_FUZZ_TARGET, fault->c_str());
        std::abort();
    }
    return 0;
}
