/*
 * All draws come from four words of state, which reseed fills from one seed and next advances;
 * unit and whole shape the output of next.
 */
#include "runtime/random.hpp"

namespace rt {

namespace {
std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void random::reseed(std::uint64_t seed) {
    // splitmix advances seed through its reference, so the four words differ and the state is
    // never all zero, which xoshiro could not leave.
    for (auto& w : s_) w = splitmix(seed);
}

// xoshiro256**
std::uint64_t random::next() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// The top 53 bits fill a double exactly; the largest result is 1 - 2^-53.
double random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

int random::whole(int limit) {
    if (limit <= 0) return 0;
    // Lemire's bounded draw, with rejection so every value is equally likely.
    std::uint64_t range = static_cast<std::uint64_t>(limit) + 1;
    // This is 2^64 mod range: for limit 2, range is 3 and threshold 1.
    std::uint64_t threshold = (0 - range) % range;
    for (;;) {
        std::uint64_t r = next();
        unsigned __int128 m = static_cast<unsigned __int128>(r) * range;
        if (static_cast<std::uint64_t>(m) >= threshold) return static_cast<int>(m >> 64);
    }
}

}  // namespace rt
