#pragma once
// The tuning table of the ground walkers: one row a kind, holding every number and choice in
// which the kinds differ. The walker update (walker.hpp) runs the steps a row names, with the
// row's numbers; the kinds' files only point at their rows.
#include <array>
#include <limits>
#include <string_view>

namespace zv {

// The routine's fixed numbers, the same for every kind.
namespace walking {
inline constexpr double wrap_y = 608;      // at or below this a wrapping walker comes back ...
inline constexpr double reentry_y = -32;   // ... here, still falling at its speed
inline constexpr double wall_probe = 3;    // pixels: how far to each side the push-back looks for a wall
inline constexpr double gravity = 0.8;     // pixels per frame per frame, once nothing is below
inline constexpr double jump_speed = -11.5;  // pixels per frame, upward
inline constexpr double g1_probe = 1;      // pixels below: the ground test of most kinds ...
inline constexpr double g3_probe = 3;      // ... and of the hen and the little turtle, which rest up to 3 above a floor
inline constexpr double u4_probe = 4;      // pixels: enemigo_4 is lifted until its shape this much lower is clear
}  // namespace walking

// The steps of the walker update by their codes. Whatever a row names runs in this order:
// B W P L G U X F.
namespace walk_steps {
using set = unsigned;
inline constexpr set B = 1u << 0;   // first edge bounce: a front past a side edge is put back by |h| once, and reverses
inline constexpr set W = 1u << 1;   // wrap: from y 608 or lower back to y -32, still falling
inline constexpr set P = 1u << 2;   // push-back: out of walls (3-pixel probes) and past side edges by |h| a step, then reverse;
                                    // and never carried into solidos or roca by the built-in motion (stop_at_terrain in walker.cpp says why)
inline constexpr set L = 1u << 3;   // latch release: off every control point of its kind, tocando is cleared
inline constexpr set G1 = 1u << 4;  // ground test 1 pixel below: land if falling; start falling if nothing is there
inline constexpr set G3 = 1u << 5;  // ground test 3 pixels below
inline constexpr set U0 = 1u << 6;  // pop-up on landing: lifted a pixel at a time while the shape overlaps terrain
inline constexpr set U4 = 1u << 7;  // pop-up on landing while the shape 4 pixels lower overlaps terrain
inline constexpr set X = 1u << 8;   // pixel loop: |v| single-pixel steps, stopped by floors and ceilings
inline constexpr set F = 1u << 9;   // final edge flip: a front past a side edge reverses, with no push and no wall test
}  // namespace walk_steps

// What a walker does at a control point of its kind.
enum class cp_rule {
    turn,     // once a visit: h becomes -h
    choice,   // once a visit: a new direction, or a jump
    reverse,  // in every frame of contact, and no latch
};

// When a control point is ignored.
enum class cp_guard {
    none,
    moving_vertically,   // v is not 0: falling through it, or rising
    latched_or_jumping,  // tocando or saltando is set
};

// A speed magnitude in pixels per frame: fixed, or a real number drawn from lo to hi.
struct speed_range {
    double lo, hi;
    constexpr bool fixed() const { return lo == hi; }
};
constexpr speed_range at(double s) { return {s, s}; }

// The draws of a choice rule and what they do.
struct choice_numbers {
    int draw_max = 1;              // a whole number from 0 to this is drawn;
    int jump_from = 1;             // from this one up the walker jumps, below it takes a new direction
    speed_range new_speed{0, 0};   // the speed of a new direction (drawn anew each time, if a range)
    bool keeps_own_speed = false;  // a new direction goes at the walker's own speed instead
    int jump_boost = 1;            // a jump multiplies h by a whole number from 1 to this,
    double speed_cap = std::numeric_limits<double>::infinity();  // then clamps |h| to this
};

struct walker_variant {
    std::string_view kind;
    speed_range speed;           // creation speed, drawn once
    bool starts_right;           // always to the right at creation; else a coin toss
    std::string_view control_point;
    cp_rule rule;
    cp_guard guard;
    walk_steps::set steps;
    choice_numbers choice{};     // for the choice rule only
};

// Speeds in pixels per frame.
inline constexpr double walk_speed = 2.5;                 // most kinds, and most choosers' new direction
inline constexpr double slow_speed = 2;                   // enemigo_6 and enemigo_tortuguita at creation
inline constexpr speed_range own_speed_range{1.3, 1.7};   // enemigo_4's hs, the slowest a walker goes
inline constexpr speed_range fast_speed_range{3, 4.5};    // enemigo_8, at creation and at every new direction
inline constexpr speed_range rat_speed_range{2, 3};       // enemigo_rata, once
inline constexpr double barrel_speed = 5;
inline constexpr double boosted_speed_cap = 4;            // enemigo_6 after a doubled jump

// Choices. The new direction can be the old one, so a coin-toss chooser goes right 1 time in 4,
// left 1 time in 4 and jumps 1 time in 2.
inline constexpr choice_numbers coin_toss_choice{.new_speed = at(walk_speed)};
// 0 to 3 a new direction (2 in 3), 4 or 5 a jump (1 in 3).
inline constexpr choice_numbers one_in_three_jumps{.draw_max = 5, .jump_from = 4, .new_speed = at(walk_speed)};
inline constexpr choice_numbers own_speed_choice{.keeps_own_speed = true};
inline constexpr choice_numbers redrawn_speed_choice{.new_speed = fast_speed_range};
// A jump keeps h or doubles it (then at most 4), and the doubled speed stays after the landing.
inline constexpr choice_numbers boosted_jump_choice{
    .new_speed = at(walk_speed), .jump_boost = 2, .speed_cap = boosted_speed_cap};

namespace walk_rows {
using namespace walk_steps;
inline constexpr set full = W | P | L | G1 | U0 | X;
inline constexpr set hopping = W | P | L | G1 | U4 | X;  // enemigo_4 never comes to rest
inline constexpr set full_no_wrap_or_walls = L | G1 | U0 | X | F;
inline constexpr set built_in_fall = L | G3 | U0;         // no pixel loop: it falls by the built-in motion only
inline constexpr set level_walk = L;                      // nothing sets its gravity: it keeps its height
inline constexpr set no_update = 0;
inline constexpr set barrel = B | L | G1 | U0 | X;
}  // namespace walk_rows

inline constexpr bool coin_toss = false;
inline constexpr bool to_the_right = true;

// clang-format off
inline constexpr std::array<walker_variant, 16> walker_variants{{
 // kind                     creation speed         start         control point          rule              guard                         steps                                choice
    {"enemigo_1",             at(walk_speed),       coin_toss,    "punto_de_control_1",  cp_rule::choice,  cp_guard::moving_vertically,  walk_rows::full,                     coin_toss_choice},
    {"enemigo_3",             at(walk_speed),       coin_toss,    "punto_de_control_3",  cp_rule::choice,  cp_guard::moving_vertically,  walk_rows::full,                     coin_toss_choice},
    {"enemigo_prehistorico_2", at(walk_speed),      coin_toss,    "punto_de_control_1",  cp_rule::choice,  cp_guard::moving_vertically,  walk_rows::full,                     one_in_three_jumps},
    {"enemigo_4",             own_speed_range,      coin_toss,    "punto_de_control_4",  cp_rule::choice,  cp_guard::moving_vertically,  walk_rows::hopping,                  own_speed_choice},
    {"enemigo_8",             fast_speed_range,     coin_toss,    "punto_de_control_8",  cp_rule::choice,  cp_guard::moving_vertically,  walk_rows::full,                     redrawn_speed_choice},
    {"enemigo_6",             at(slow_speed),       coin_toss,    "punto_de_control_6",  cp_rule::choice,  cp_guard::latched_or_jumping, walk_rows::full,                     boosted_jump_choice},
    {"enemigo_2",             at(walk_speed),       coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::none,               walk_rows::full},
    {"enemigo_12",            at(walk_speed),       coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::moving_vertically,  walk_rows::full},
    {"enemigo_sierra",        at(walk_speed),       coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::moving_vertically,  walk_rows::full_no_wrap_or_walls},
    {"enemigo_gallina",       at(walk_speed),       coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::moving_vertically,  walk_rows::built_in_fall},
    {"enemigo_tortuguita",    at(slow_speed),       coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::moving_vertically,  walk_rows::built_in_fall},
    {"enemigo_egipcio",       at(walk_speed),       coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::moving_vertically,  walk_rows::level_walk},
    {"enemigo_zombie",        at(walk_speed),       coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::none,               walk_rows::level_walk},
    {"enemigo_rata",          rat_speed_range,      coin_toss,    "punto_de_control_2",  cp_rule::turn,    cp_guard::none,               walk_rows::level_walk},
    {"enemigo_7",             at(walk_speed),       coin_toss,    "punto_de_control_7",  cp_rule::reverse, cp_guard::none,               walk_rows::no_update},
    {"enemigo_barril",        at(barrel_speed),     to_the_right, "punto_de_control_2",  cp_rule::turn,    cp_guard::moving_vertically,  walk_rows::barrel},
}};
// clang-format on

// A kind's row, found while compiling: a kind that is not in the table does not build.
consteval const walker_variant& walker_variant_of(std::string_view kind) {
    for (const walker_variant& v : walker_variants)
        if (v.kind == kind) return v;
    throw "not a ground walker";
}

}  // namespace zv
