#include "game/frontend/register.hpp"

#include "game/frontend/btn_sonido.hpp"

namespace zv {

namespace {
constexpr double icon_depth = -100;
}

void register_frontend_kinds(rt::kind_registry& r) {
    r.add<btn_sonido>("btn_sonido").sprite("spr_btn_sonido").depth(icon_depth);
}

void register_frontend_scenes(rt::world&) {}

}  // namespace zv
