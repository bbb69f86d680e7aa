#pragma once
// The built-in particle effects. They are pure decoration: they live on the drawing side with a
// random source of their own, so a run's simulation is the same whether or not it is drawn.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/canvas.hpp"
#include "runtime/random.hpp"
#include "runtime/types.hpp"

namespace rt {

enum class effect_type : std::uint8_t { smoke, explosion, firework };
enum class effect_size : std::uint8_t { small, medium, large };
enum class effect_layer : std::uint8_t { below, above };

std::string_view effect_type_name(effect_type t);
std::string_view effect_size_name(effect_size s);
std::string_view effect_layer_name(effect_layer l);

class effects {
public:
    explicit effects(std::uint64_t seed = 0x5eed) : rng_(seed) {}
    void spawn(effect_type t, effect_size s, double x, double y, color c, effect_layer layer);
    void advance();  // one frame
    void draw(canvas& cv, effect_layer layer) const;
    void clear() { particles_.clear(); }
    std::size_t size() const { return particles_.size(); }

private:
    struct particle {
        double x, y, hs, vs, grav, drag;
        double radius, grow;
        color core, c;      // the centre of the disc and its rim
        double alpha, fade;
        int life, max_life;
        int twinkle;        // 0: steady; otherwise the phase of its flicker
        effect_layer layer;
        bool additive;
        bool soft;          // drawn with a fainter halo round it
    };
    std::vector<particle> particles_;
    random rng_;
};

}  // namespace rt
