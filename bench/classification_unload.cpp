// The load and the destruction (unload) of a classification file, timed
// apart in one process:
//
//   classification_unload FILE.xmdx [RUNS]
//
// Loads and destroys the classification once as a warm-up, then RUNS times
// (default 3), and prints the median load and unload times in seconds and
// their ratio: "load 0.312 s, unload 0.004 s, unload / load 0.01".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/ClassificationLoad.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: classification_unload FILE.xmdx [RUNS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
    try {
        std::vector<double> loads;
        std::vector<double> unloads;
        for (int run = 0; run <= runs; ++run) {
            const Clock::time_point loadStart = Clock::now();
            auto record = kasys::bench::LoadClassificationFile(path);
            const double load = SecondsSince(loadStart);
            if (!record) {
                std::fprintf(stderr, "classification_unload: cannot open %s\n", path.c_str());
                return 1;
            }
            const Clock::time_point unloadStart = Clock::now();
            record.reset();
            const double unload = SecondsSince(unloadStart);
            if (run > 0) {  // run 0 is the warm-up
                loads.push_back(load);
                unloads.push_back(unload);
            }
        }
        const double load = Median(loads);
        const double unload = Median(unloads);
        std::printf("load %.3f s, unload %.4f s, unload / load %.3f\n", load, unload,
                    unload / load);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "classification_unload: %s\n", error.what());
        return 1;
    }
    return 0;
}
