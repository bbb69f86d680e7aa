#pragma once
// The rising popups: the points won for a coin, and the penalty shown for a stolen one.
#include "runtime/entity.hpp"
#include "runtime/types.hpp"

namespace zv {

struct popup_rules {
    static constexpr double rise = -2;  // pixels per frame
    static constexpr int life = 40;     // frames
};

struct puntos_subiendo final : rt::entity, popup_rules {
    static constexpr const char* kind_name = "puntos_subiendo";
    rt::color color;

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void on_draw(const rt::game& g, rt::canvas& cv) const override;
    void vars(nlohmann::json& out) const override;
};

struct puntos_monstruos_subiendo final : rt::entity, popup_rules {
    static constexpr const char* kind_name = "puntos_monstruos_subiendo";
    static constexpr double text_rise = 16;  // the text stands this far above the popup
    rt::color color;

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void on_draw(const rt::game& g, rt::canvas& cv) const override;
    void vars(nlohmann::json& out) const override;
};

}  // namespace zv
