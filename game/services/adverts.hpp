#pragma once
// Interstitial adverts: asked for at every level start while none is loaded, shown when the map
// opens from level 2 on, at most once per pacing interval.
#include "game/game.hpp"
#include "runtime/entity.hpp"

namespace zv {

inline constexpr int advert_interval = 10800;  // frames

void preload_advert(game& g);      // level-scene set-up
void maybe_show_advert(game& g);   // map scene start

// Raises `minutospasados` every interval. Made once at start-up; it outlives every scene.
struct minutos_publi final : rt::entity {
    static constexpr const char* kind_name = "minutos_publi";
    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
};

}  // namespace zv
