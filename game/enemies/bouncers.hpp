#pragma once
// The bouncers enemigo_10 and enemigo_11: they fly diagonally, through walls and all, and
// bounce inside a margin around the screen. The limits are the screen's, not the scene's.
#include <optional>

#include "runtime/entity.hpp"

namespace zv {

// What tells one bouncer from the other. Speeds in pixels per frame, drawn once at creation.
struct bouncer_numbers {
    double h_min, h_max;               // rightward
    double v_min, v_max;               // downward
    std::optional<double> image_speed; // frames per game frame; the sprite's own when unset
};

// The two kinds share everything but their numbers, so this one class is made to be extended.
class bouncer : public rt::entity {
public:
    static constexpr double margin = 45;                            // pixels inside each edge
    static constexpr double screen_width = 910, screen_height = 512;  // pixels

    // Past the line of the margin, where the bouncer turns.
    static constexpr bool past_x(double x) { return x - margin < 0 || x + margin > screen_width; }
    static constexpr bool past_y(double y) { return y - margin < 0 || y + margin > screen_height; }
    // One that starts there reverses in every frame it is still there and jitters in place, so
    // no scene may place it there.
    static constexpr bool inside_margin(double x, double y) { return past_x(x) || past_y(y); }

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;

protected:
    explicit bouncer(const bouncer_numbers& n) : numbers_(&n) {}

private:
    const bouncer_numbers* numbers_;  // the kind's row: static data, so a copy may share it
};

struct enemigo_10 final : bouncer {
    static constexpr const char* kind_name = "enemigo_10";
    static constexpr bouncer_numbers numbers{4, 5, 3, 4, std::nullopt};
    enemigo_10() : bouncer(numbers) {}
};

struct enemigo_11 final : bouncer {
    static constexpr const char* kind_name = "enemigo_11";
    static constexpr bouncer_numbers numbers{2, 4, 2, 3, 0.5};
    enemigo_11() : bouncer(numbers) {}
};

}  // namespace zv
