#include "game/devices/teleporters.hpp"

#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/game.hpp"
#include "game/hero/heroe.hpp"

namespace zv {

void teleporter::on_create(game& g) {
    tocado = 0;
    g.v.rayo = 0;
    partner_kind_ = &g.w.kind(rules_->partner);
}

teleporter* teleporter::partner(const game& g) const {
    rt::entity* p = g.w.first(*partner_kind_);
    return p ? &rt::world::as<teleporter>(*p) : nullptr;
}

void teleporter::latch() {
    tocado = 1;
    set_timer(unlatch, latch_frames);
}

void teleporter::touch_hero(game& g, rt::entity& body) {
    heroe& hero = rt::world::as<heroe>(body);
    if (rules_->traces && (g.w.tr().enabled() || g.launch.verbose)) {
        std::ostringstream line;
        line << rules_->kind << ": heroe vspd = " << hero.vspd;
        g.w.tr().event("debug", {{"text", line.str()}});
        if (g.launch.verbose) std::cerr << line.str() << '\n';
    }
    if (tocado != 0 || (rules_->needs_standing && hero.vspd != 0)) return;
    // A dying hero, or one the banners are about to restart, is not sent anywhere: it would
    // come back to life in the middle of its own death.
    if (g.v.estado != g.v.vivo || !partner(g)) return;
    set_estado(g, g.v.teletransportando);
    // Only the picture changes: frame, speed, facing and fall go on as they were.
    hero.set_sprite(&g.w.sprite("sprite_heroe_parado"));
    latch();
    set_timer(transfer, transfer_frames);
    g.v.rayo = 1;
    set_timer(bolt_end, bolt_frames);
}

void teleporter::on_timer(game& g, int timer) {
    switch (timer) {
    case unlatch:
        tocado = 0;
        break;
    case transfer:
        set_estado(g, g.v.vivo);
        if (teleporter* p = partner(g)) {
            p->latch();
            // No wall test: the scene check has made sure the hero fits there.
            if (rt::entity* hero = g.w.first(*g.k.heroe)) {
                hero->x = p->x;
                hero->y = p->y - arrival_rise;
            }
        }
        if (rules_->bolt_ends_at_transfer) g.v.rayo = 0;
        break;
    case bolt_end:
        g.v.rayo = 0;
        break;
    }
}

void teleporter::vars(nlohmann::json& out) const { out["tocado"] = tocado; }

void teletransportador_1::on_late_draw(const game& g, rt::canvas& cv) const {
    if (g.v.rayo != 1) return;
    if (const teleporter* p = partner(g))
        draw_lightning(cv, g.w.draw_rng(), x, y - bolt_rise, p->x, p->y - bolt_rise, bolt);
}

}  // namespace zv
