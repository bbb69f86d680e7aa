#pragma once
// A seedable random source with the same sequence on every machine (no std distributions, whose
// results differ between standard libraries).
#include <cstdint>

namespace rt {

class random {
public:
    explicit random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    double unit();                                   // [0, 1)
    double real(double limit) { return unit() * limit; }        // [0, limit)
    double range(double lo, double hi) { return lo + unit() * (hi - lo); }  // [lo, hi)
    int whole(int limit);                            // 0 .. limit, both included
    int whole_range(int lo, int hi) { return lo + whole(hi - lo); }  // lo .. hi, both included

private:
    std::uint64_t s_[4];
};

}  // namespace rt
