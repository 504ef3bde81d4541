#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace kasys::test {

// Runs work(thread) for thread 0 .. threads-1, each on a thread of its own,
// all released together once every thread has started, and waits for them.
template <class Work>
void RunReleasedTogether(int threads, Work&& work) {
    std::atomic<int> waiting{threads};
    std::vector<std::thread> running;
    for (int thread = 0; thread < threads; ++thread) {
        running.emplace_back([&, thread] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            work(thread);
        });
    }
    for (std::thread& thread : running)
        thread.join();
}

}  // namespace kasys::test
