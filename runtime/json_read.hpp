#pragma once
// Numbers read from the game's JSON files (maps, the sprite manifest, the font, the settings),
// checked before they are used: a float converted to an integer it does not fit is undefined
// behaviour, and a size that later divides, multiplies or indexes must be one that can.
#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// A whole number from lo to hi (written as 3 or 3.0). Throws E("<what> must be a whole number
// from lo to hi, not <value>").
template <class E = std::runtime_error>
long long json_whole(const nlohmann::json& v, long long lo, long long hi, const std::string& what) {
    auto fail = [&]() -> long long {
        throw E(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                v.dump());
    };
    if (v.is_number_integer()) {
        // Unsigned values above the signed range are out of range, whatever lo and hi are.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return fail();
        long long n = v.get<long long>();
        return n < lo || n > hi ? fail() : n;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!(d >= double(lo) && d <= double(hi)) || std::floor(d) != d) return fail();
        return static_cast<long long>(d);
    }
    return fail();
}

// A number from lo to hi. Throws E("<what> must be a number from lo to hi, not <value>").
template <class E = std::runtime_error>
double json_number(const nlohmann::json& v, double lo, double hi, const std::string& what) {
    if (v.is_number()) {
        double d = v.get<double>();
        if (d >= lo && d <= hi) return d;
    }
    auto num = [](double x) {
        std::string s = nlohmann::json(x).dump();
        return s;
    };
    throw E(what + " must be a number from " + num(lo) + " to " + num(hi) + ", not " + v.dump());
}

}  // namespace rt
