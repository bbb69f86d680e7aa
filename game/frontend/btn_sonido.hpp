#pragma once
// The sound toggle: frame 0 sound on, frame 1 sound off. It switches the music at once.
#include "runtime/entity.hpp"

namespace zv {

struct btn_sonido final : rt::entity {
    static constexpr const char* kind_name = "btn_sonido";
    void on_create(rt::game& g) override;
    void on_tap(rt::game& g) override;
};

}  // namespace zv
