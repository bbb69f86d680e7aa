#pragma once
// The maze runner: it runs along corridors, through walls and all, at a constant speed and draws
// a new way at the junction markers, which may well send it back the way it came.
#include <array>
#include <string_view>

#include "runtime/entity.hpp"

namespace zv {

enum class way { left, up, right, down };

struct junction {
    std::string_view kind;
    int exits;                   // how many of `to` it offers
    std::array<way, 4> to;       // exit 1 first
};

// Each junction kind and its exits, every exit as likely as the others.
inline constexpr std::array<junction, 7> junctions{{
    {"punto_de_control_comecocos1", 3, {way::left, way::right, way::down}},
    {"punto_de_control_comecocos2", 2, {way::right, way::down}},
    {"punto_de_control_comecocos3", 2, {way::up, way::right}},
    {"punto_de_control_comecocos4", 2, {way::left, way::up}},
    {"punto_de_control_comecocos5", 2, {way::left, way::down}},
    {"punto_de_control_comecocos6", 3, {way::left, way::right, way::up}},
    {"punto_de_control_comecocos7", 4, {way::left, way::up, way::right, way::down}},
}};

struct enemigo_fantasma_blanco final : rt::entity {
    static constexpr const char* kind_name = "enemigo_fantasma_blanco";
    static constexpr double run_speed = 2.5;  // pixels per frame
    // At creation, before any junction: 1 left, 2 up, 3 right, 4 down.
    static constexpr std::array<way, 4> first_ways{way::left, way::up, way::right, way::down};

    int dir = 0;           // the number last drawn, counted in the table it was drawn from
    bool tocando = true;   // the latch: it has acted at a junction it has not yet left

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void at_junction(rt::game& g, const junction& j);
    void vars(nlohmann::json& out) const override;

private:
    void take(way w);  // its speed along w
    std::array<const rt::kind_info*, junctions.size()> junction_kinds_{};
};

}  // namespace zv
