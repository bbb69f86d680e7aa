#pragma once
// The ground walkers: the monsters that patrol the floors. They share one routine, the walker
// update, of which each kind takes its own steps with its own numbers (walker_variants.hpp), and
// three rules for their control points. A kind's own file holds only its creation, its
// control-point rule and what is its own.
#include <nlohmann/json_fwd.hpp>

#include "game/enemies/walker_variants.hpp"
#include "runtime/entity.hpp"

namespace zv {

// The variables every walker has, under their names in the design. Each walker kind extends it.
struct walker : rt::entity {
    bool tocando = false;   // the control-point latch: set when the rule acts, cleared off the marker
    bool saltando = false;  // from the start of a jump until the landing
    const rt::kind_info* control_point = nullptr;  // the kind of control point it heeds, found at creation

    void vars(nlohmann::json& out) const override;

    // The facing, the sign of the horizontal scale; the code keeps it equal to the sign of h.
    int facing() const { return image_xscale < 0 ? -1 : 1; }
    // Sets h, and the facing to its sign, keeping the size a placement gave the sprite.
    void head(double h);
};

// Creation in the standard form: latch and jump flag cleared, the speed of the kind's row drawn
// (once, if it is a range) and a direction tossed (or to the right, for the kinds that say so).
// Returns the speed magnitude it drew.
double start_walking(rt::game& g, walker& w, const walker_variant& v);

// The walker update: the steps of the kind's row, in their order.
void walk(rt::game& g, walker& w, const walker_variant& v);

// The rule of the kind's row at one of its control points (turn, choice or reverse), run by the
// kind's contact handler once for each control point it overlaps, after the built-in motion.
// `own_speed` is the speed a kind whose choice keeps its own speed (enemigo_4's hs) goes at.
void heed_control_point(rt::game& g, walker& w, const walker_variant& v, double own_speed = 0);

// The pixel loop (step X) as the design words it: one overlap test per pixel, |v| of them a frame.
// The walker update computes the same positions at a cost that does not grow with the speed;
// this one is kept to show that they agree.
void pixel_loop_one_step_at_a_time(rt::game& g, walker& w);
// The pixel loop as the walker update runs it.
void pixel_loop(rt::game& g, walker& w);

}  // namespace zv
