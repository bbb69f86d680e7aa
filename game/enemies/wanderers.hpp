#pragma once
// The wanderers enemigo_5 and enemigo_9: they glide, through walls and all, to random points of
// the screen. Each marks its target with a punto_de_control_5 of its own and draws the next one
// as soon as it touches any such marker, usually while still slowing down into the last.
#include <string_view>

#include "runtime/entity.hpp"

namespace zv {

// What tells one wanderer from the other.
struct wanderer_numbers {
    double vel_min, vel_max;  // mean speed, pixels per frame, drawn once at creation
    rt::ease first_curve;     // of the move to the first target; every later move is cubic-out
};

// The two kinds share everything but their numbers, so this one class is made to be extended.
class wanderer : public rt::entity {
public:
    static constexpr int screen_width = 910, screen_height = 512;  // pixels: where targets lie
    static constexpr rt::ease next_curve = rt::ease::cubic_out;
    static constexpr std::string_view marker_kind = "punto_de_control_5";

    rt::entity_id e = 0;  // its target marker, by id: a marker that is gone is found as none
    double vel = 0;       // pixels per frame
    int destx = 0, desty = 0;
    double tiempo = 0;    // frames of the current move, possibly fractional or 0

    void on_create(rt::game& g) override;
    void touch_marker(rt::game& g, rt::entity& marker);
    void vars(nlohmann::json& out) const override;

protected:
    explicit wanderer(const wanderer_numbers& n) : numbers_(&n) {}

private:
    // Draws (destx, desty), puts the marker there and starts the move along `curve`.
    void go_to_new_target(rt::game& g, rt::ease curve);
    const wanderer_numbers* numbers_;  // the kind's row: static data, so a copy may share it
};

struct enemigo_5 final : wanderer {
    static constexpr const char* kind_name = "enemigo_5";
    static constexpr wanderer_numbers numbers{1, 1, rt::ease::cubic_out};
    enemigo_5() : wanderer(numbers) {}
};

struct enemigo_9 final : wanderer {
    static constexpr const char* kind_name = "enemigo_9";
    static constexpr wanderer_numbers numbers{1, 2.5, rt::ease::quint_in};
    enemigo_9() : wanderer(numbers) {}
};

}  // namespace zv
