#include "game/devices/rooms.hpp"

#include <vector>

namespace zv {

void room19_scene_start(game& g) {
    // Gathered first: a change of kind takes the entity out of the list being walked.
    std::vector<rt::entity*> red;
    g.w.each(g.w.kind("cuadrado_estrella_rojo"), [&](rt::entity& e) { red.push_back(&e); });
    const rt::kind_info& blue = g.w.kind("cuadrado_estrella_azul");
    for (rt::entity* e : red) g.w.change_kind(*e, blue);
}

void room20_scene_start(game& g) {
    g.w.each(*g.k.moneda1, [](rt::entity& coin) {
        coin.image_speed = 0;
        coin.image_index = room20_coin_frame;
    });
}

}  // namespace zv
