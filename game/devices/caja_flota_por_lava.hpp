#pragma once
// A box floating on lava: it shuttles sideways between control points (punto_de_control_2)
// and carries a hero who stands on it. For the hero it is a one-way platform (a kind of
// jumpthru): it lands on the box's top from above and jumps up through it from below.
#include "runtime/entity.hpp"

namespace zv {

struct caja_flota_por_lava final : rt::entity {
    static constexpr const char* kind_name = "caja_flota_por_lava";
    static constexpr double start_speed = 6;  // pixels per frame, to the right

    double hs = start_speed;  // its own horizontal speed; it uses no built-in speed

    void on_create(rt::game& g) override;
    // Carries the hero, then moves; no wall stops the box, only the control points turn it.
    void on_update(rt::game& g) override;
    void reverse(rt::game& g, rt::entity& control_point);
    void vars(nlohmann::json& out) const override;

private:
    void carry(rt::game& g, rt::entity& hero) const;
};

}  // namespace zv
