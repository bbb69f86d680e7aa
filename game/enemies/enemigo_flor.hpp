#pragma once
// The flower stands still and spits a shot to the left once per animation cycle; the shot
// flies through everything until it is well past the left edge.
#include "runtime/entity.hpp"

namespace zv {

struct enemigo_flor final : rt::entity {
    static constexpr const char* kind_name = "enemigo_flor";
    static constexpr double fire_frame = 25;          // animation frame of the spit
    static constexpr double shot_dx = 0, shot_dy = 48;  // pixels from the flower to its new shot
    // Frames by which a sum of speeds that are not binary fractions (0.1, 0.3) can miss the
    // frame it means to land on.
    static constexpr double frame_slack = 1e-9;

    void on_update(rt::game& g) override;

    // Did the animation's advance into this frame reach or pass the fire frame?
    bool reached_fire_frame() const;
};

struct disparo_flor final : rt::entity {
    static constexpr const char* kind_name = "disparo_flor";
    static constexpr double flight_speed = -5;  // pixels per frame, to the left
    static constexpr double gone_x = -64;       // pixels: removed once past it

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
};

}  // namespace zv
