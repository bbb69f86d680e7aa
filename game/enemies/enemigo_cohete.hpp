#pragma once
// Rockets and the spawner that keeps them coming. A rocket slides in from the right, hovers,
// then dives to a random height beyond the left edge; a rock in its way blows up with it. Every
// rocket that ends, either way, has each spawner make the next one a frame later.
#include <optional>

#include "runtime/entity.hpp"

namespace zv {

struct timer_cohete final : rt::entity {
    static constexpr const char* kind_name = "timer_cohete";
    static constexpr int second_rocket_delay = 120;  // frames from the spawner's creation

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
};

struct enemigo_cohete final : rt::entity {
    static constexpr const char* kind_name = "enemigo_cohete";

    static constexpr double start_x = 960;        // pixels: right of the 910-pixel screen
    static constexpr int lowest = 32, highest = 448;  // pixels: heights it is made at and dives to
    static constexpr double hover_x = 864;        // pixels
    static constexpr double entry_frames = 60;    // linear
    static constexpr int dive_delay = 90;         // frames from creation to the dive
    static constexpr double dive_x = -64;         // pixels: off the left edge
    static constexpr int dive_frames = 90;        // quadratic-in; the rocket ends as it arrives
    static constexpr double blast_dx = 16, blast_dy = 16;  // pixels from the rock's position
    static constexpr int replacement_delay = 1;   // frames from a rocket's end to the next one

    std::optional<int> desty;  // height of the dive's target, drawn when the dive starts

    // A new rocket at the right edge, at a random height.
    static void launch(rt::game& g);

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void hit_rock(rt::game& g, rt::entity& rock);
    void vars(nlohmann::json& out) const override;

private:
    void end(rt::game& g);
};

}  // namespace zv
