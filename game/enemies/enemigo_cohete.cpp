#include "game/enemies/enemigo_cohete.hpp"

#include <nlohmann/json.hpp>

#include "game/game.hpp"

namespace zv {

// ---- the spawner

void timer_cohete::on_create(game& g) {
    enemigo_cohete::launch(g);
    set_timer(0, second_rocket_delay);
}

// Armed by itself only once; after that only by rockets that end.
void timer_cohete::on_timer(game& g, int timer) {
    if (timer == 0) enemigo_cohete::launch(g);
}

// ---- the rocket

void enemigo_cohete::launch(game& g) {
    g.w.create<enemigo_cohete>(start_x, g.w.rng().whole_range(lowest, highest));
}

void enemigo_cohete::on_create(game&) {
    animate_move(x, y, hover_x, y, entry_frames, rt::ease::linear);
    set_timer(0, dive_delay);
}

void enemigo_cohete::on_timer(game& g, int timer) {
    if (timer == 0) {
        desty = g.w.rng().whole_range(lowest, highest);
        animate_move(x, y, dive_x, *desty, dive_frames, rt::ease::quad_in);
        set_timer(1, dive_frames);
    } else if (timer == 1) {
        end(g);
    }
}

// Only a rock that is still there is met: of two rockets reaching one rock in the same frame,
// the first blows up with it and the second flies on.
void enemigo_cohete::hit_rock(game& g, rt::entity& rock) {
    g.w.destroy(rock);
    g.w.effect(rt::effect_type::explosion, rt::effect_size::large, rock.x + blast_dx, rock.y + blast_dy,
               rt::color{0xFF, 0, 0}, rt::effect_layer::below);
    play_if_music(g, "snd_explosion");
    end(g);
}

// Rockets ending in the same frame re-arm the spawners once between them: one rocket fewer.
void enemigo_cohete::end(game& g) {
    g.w.each<timer_cohete>([](timer_cohete& s) { s.set_timer(0, replacement_delay); });
    g.w.destroy(*this);
}

void enemigo_cohete::vars(nlohmann::json& out) const { out["desty"] = desty ? nlohmann::json(*desty) : nlohmann::json(); }

}  // namespace zv
