/*
 * Loads an interstitial when none is ready, and shows one only after the timer entity has raised
 * minutospasados.
 */
#include "game/services/adverts.hpp"

#include "game/services/calls.hpp"

namespace zv {

void preload_advert(game& g) {
    if (!ads_loaded(g)) ads_load(g);
}

void maybe_show_advert(game& g) {
    if (g.v.nivel <= 1) return;
    // With none loaded the flag stays raised for a later map.
    if (!ads_loaded(g)) return;
    if (!g.v.minutospasados) return;
    g.v.minutospasados = false;
    ads_show(g);
}

void minutos_publi::on_create(game& g) {
    g.v.minutospasados = false;
    set_timer(0, advert_interval);
}

void minutos_publi::on_timer(game& g, int timer) {
    if (timer != 0) return;
    set_timer(0, advert_interval);
    g.v.minutospasados = true;
}

}  // namespace zv
