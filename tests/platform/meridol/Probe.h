#pragma once

#include <meridol/IService.h>

#include <atomic>

namespace meridol_test {

// A service that counts its destructions.
class Probe : public meridol::framework::IService {
public:
    explicit Probe(std::atomic<int>& destroyed) : destroyed_(destroyed) {}
    ~Probe() override { destroyed_.fetch_add(1); }

private:
    std::atomic<int>& destroyed_;
};

}  // namespace meridol_test
