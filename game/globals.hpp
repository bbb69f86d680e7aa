#pragma once
// The game globals: one struct, handed to every handler through the game.
#include <array>
#include <string>

#include "runtime/types.hpp"

namespace zv {

struct globals {
    // Sets the four play-state constants, as start-up does, and puts the play state at `vivo`.
    void set_play_states() {
        vivo = 1;
        muriendo = 2;
        ready = 3;
        teletransportando = 4;
        estado = vivo;
    }

    // The play-state constants, set once at start-up.
    int vivo = 0, muriendo = 0, ready = 0, teletransportando = 0;
    int estado = 0;              // the play state; change it through set_estado so the trace sees it

    int nivel = 1;               // current level, 1 to 46
    int musica = 1;              // sound setting: 1 on, 0 off
    long long num_ejecuciones = 0;  // launches so far, this one included
    std::string kuki;            // progress file name
    std::array<rt::color, 7> colores{};  // popup colours
    int gamepad_device = -1;     // selected gamepad slot, or -1
    int puntos = 0;              // value of the coin just taken
    bool nivel_superado = false; // this level scene's clear or goal has fired
    int rayo = 0;                // the teleporter bolt is drawn
    bool minutospasados = false; // an advert pacing interval has passed
    // The touch pads are drawn: always on a phone; on a desktop while the player plays by touch.
    bool touch_pads_shown = false;

    long long score = 0;         // the global score
};

}  // namespace zv
