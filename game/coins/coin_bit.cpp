/*
 * Throws a decorative coin bit, bounces it and removes it. Creation gives it random speeds, always
 * upward (-9.6 to -7.6); the update turns it at walls and platforms until a weak bounce settles
 * it. Settling arms timer 0, which starts the fade and arms timer 1 for the destruction.
 */
#include "game/coins/coin_bit.hpp"

#include "game/game.hpp"

namespace zv {

void coin::on_create(game& g) {
    gravity = flight_gravity;
    hspeed = g.w.rng().range(-launch_h, launch_h) * launch_h_scale;
    vspeed = g.w.rng().range(launch_v_lo, launch_v_hi) * launch_v_scale;
    friction = drag;
    image_index = g.w.rng().real(sprite ? sprite->frames : 1);
    image_speed = anim_speed;
}

void coin::on_update(game& g) {
    // Lengthened along its direction by its gravity; the friction then takes 0.3 off again.
    set_speed(speed() + gravity);

    if (g.w.place_meeting(*this, x, y, *g.k.solidos)) {
        hspeed = -hspeed;
        vspeed /= wall_damping;
        return;
    }
    if (vspeed > 0 && g.w.place_meeting(*this, x, y, *g.k.jumpthru)) {
        while (g.w.place_meeting(*this, x, y, *g.k.jumpthru)) y -= 1;
        vspeed = -vspeed / bounce_damping;
        // A landing at 1.8 gives 0.72 after the division and settles; one at 2 gives 0.8 and
        // bounces on.
        if (vspeed < 0 && vspeed > -settle_limit) {
            vspeed = 0;
            gravity = 0;
            set_timer(0, rest);
        }
        hspeed /= slide_damping;
    }
}

void coin::on_timer(game& g, int timer) {
    if (timer == 0) {
        animate_fade(1, 0, fade, rt::ease::linear);
        // One frame longer than the fade, 18 against 17, so the bit has faded out before it goes.
        set_timer(1, end);
    } else if (timer == 1) {
        g.w.destroy(*this);
    }
}

}  // namespace zv
