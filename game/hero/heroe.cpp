/*
 * Moves the hero one frame at a time: wrap, ground test, gravity, jump, the vertical and sideways
 * steps, then the picture. The ground test sets `grav`, `vspd` and `salto_num`, which the later
 * steps read, so the order matters. Falling goes on in every play state, but jumping, steering and
 * the choice of picture need `vivo`. A hidden second entity follows the hero, as the box that
 * coins react to.
 */
#include "game/hero/heroe.hpp"

#include <nlohmann/json.hpp>

#include "game/flow/banners.hpp"
#include "game/game.hpp"
#include "game/hero/controls.hpp"
#include "game/rules.hpp"

namespace zv {

void heroe::on_create(game& g) {
    vspd = 0;
    hspd = 0;
    grav = 0;
    salto_num = 1;
    parado_ = &g.w.sprite("sprite_heroe_parado");
    corriendo_ = &g.w.sprite("sprite_heroe_corriendo");
    saltando_ = &g.w.sprite("sprite_heroe_saltando");
    g.w.create<mascara_heroe_enemigos>(x, y);
}

// Rock blocks are walls and floors for the hero as well.
bool heroe::solid_at(const game& g, double px, double py) const {
    return g.w.place_meeting(*this, px, py, *g.k.solidos) || g.w.place_meeting(*this, px, py, *g.k.roca);
}

bool heroe::below(const game& g, double px, double py, const rt::kind_info& k) const {
    if (moves.foot_inset == 0) return g.w.place_meeting(*this, px, py, k);
    std::optional<rt::box> b = box_at(px, py);
    if (!b) return false;
    // An inset of 3 takes 3 pixels off each side, so a hero with less than that over a ledge finds
    // no ground there.
    b->left += moves.foot_inset;
    b->right -= moves.foot_inset;
    return g.w.box_meeting(*b, k, this);
}

bool heroe::solid_below(const game& g, double px, double py) const {
    return below(g, px, py, *g.k.solidos) || below(g, px, py, *g.k.roca);
}

bool heroe::platform_below(const game& g, double px, double py) const { return below(g, px, py, *g.k.jumpthru); }

void heroe::on_update(game& g) {
    const bool steering = g.v.estado == g.v.vivo;

    if (y >= wrap_y) y = reentry_y;

    // The test sees vspd as the last frame left it, so a rising hero is never caught.
    if (vspd >= 0 && (solid_below(g, x, y + 1) || platform_below(g, x, y + 1))) {
        grav = 0;
        vspd = 0;
        salto_num = 1;
    } else {
        grav = gravity_air;
        vspd += gravity_air;
    }

    // The count is 1 on the ground, 2 after one jump and 3 after two, when 3 <= 2 fails. Walking
    // off a ledge leaves it at 1, so both jumps can still be made in the air.
    if (steering && jump_pressed(g) && salto_num <= jumps_allowed) {
        play_if_music(g, "snd_salto");
        vspd = moves.jump_speed;
        ++salto_num;
    }

    if (vspd > fall_cap) vspd = fall_cap;
    move_vertically(g);

    if (steering) {
        move_sideways(g);
        choose_sprite(g);
    }
    if (g.v.estado == g.v.muriendo) dying_branch(g);
}

void heroe::move_vertically(game& g) {
    for (int n = pixel_steps(vspd); n > 0; --n) {
        // Going up tests walls and rock only, so the hero passes through one-way platforms from
        // below.
        if (vspd < 0) {
            if (!solid_at(g, x, y - 1)) y -= 1;
            else vspd = 0;  // a head bump; the steps left fall under the rule below
        } else if (!solid_below(g, x, y + 1) && (!platform_below(g, x, y + 1) || platform_below(g, x, y))) {
            // A step down into a platform is refused unless the hero is already inside one.
            y += 1;
        }
    }
}

void heroe::move_sideways(game& g) {
    // Right wins when both directions are held.
    hspd = move_right_held(g) ? run_speed : move_left_held(g) ? -run_speed : 0;
    int d = hspd > 0 ? 1 : -1;
    // With a `wall_reach` of 0 the test looks one pixel ahead; with 2 it looks three ahead, which
    // stops the hero two pixels short of the wall.
    for (int n = std::abs(hspd); n > 0; --n)
        if (!solid_at(g, x + d * (1 + moves.wall_reach), y)) x += d;
}

void heroe::choose_sprite(game&) {
    if (hspd == 0) {
        set_sprite(parado_);
        image_speed = stand_anim;
        return;
    }
    image_xscale = hspd > 0 ? 1 : -1;
    if (grav != 0) {
        set_sprite(saltando_);
        image_speed = 0;
    } else {
        set_sprite(corriendo_);
        image_speed = run_anim;
    }
}

void heroe::dying_branch(game& g) {
    // Waits for the animation to reach frame 100, then holds it there. The change to `ready` below
    // ends this branch, so a death makes one banner.
    if (image_index < dying_last_frame) return;
    image_speed = 0;
    image_index = dying_last_frame;
    g.w.create<ready>(ready::rest_x, ready::line_y);
    set_estado(g, g.v.ready);
}

void heroe::vars(nlohmann::json& out) const {
    out["vspd"] = vspd;
    out["hspd"] = hspd;
    out["grav"] = grav;
    out["salto_num"] = salto_num;
}

void mascara_heroe_enemigos::on_create(game&) { visible = false; }

void mascara_heroe_enemigos::on_update(game& g) {
    // With no hero in the scene, the box stays where it was.
    if (const rt::entity* h = g.w.first(*g.k.heroe)) {
        x = h->x;
        y = h->y;
    }
}

}  // namespace zv
