#pragma once
// A run of the game saved between two frames and brought back: the world's state and the game
// globals beside it. The route search goes back to such points to try the player's other inputs.
#include "game/game.hpp"
#include "runtime/world_state.hpp"

namespace zv {

struct saved_game {
    rt::world_state world;
    globals v;
};

class game_saver {
public:
    explicit game_saver(game& g) : g_(g), w_(g.w) {}
    saved_game save() { return {w_.save(), g_.v}; }
    void restore(const saved_game& s) {
        w_.restore(s.world);
        g_.v = s.v;
    }
    const rt::world_saver& world() const { return w_; }

private:
    game& g_;
    rt::world_saver w_;
};

}  // namespace zv
