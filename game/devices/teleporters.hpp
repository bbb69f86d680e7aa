#pragma once
// A pair of teleporters: touching a free one hands the hero to its partner 56 frames later,
// under a flickering bolt drawn between the points 90 pixels above the two. A scene holds one
// pair or none (the scene check refuses any other count).
#include <array>

#include "game/devices/lightning.hpp"
#include "runtime/entity.hpp"

namespace zv {

// What the twins do differently.
struct twin_rules {
    const char* kind;
    const char* partner;
    bool needs_standing;         // a trip starts only while the hero's vspd is 0
    bool traces;                 // the developer trace line, every frame of contact
    bool bolt_ends_at_transfer;  // rayo goes to 0 at the transfer (else at the end of the bolt)
};
inline constexpr std::array<twin_rules, 2> twins{{
    {"teletransportador_1", "teletransportador_2", true, true, true},
    {"teletransportador_2", "teletransportador_1", false, false, false},
}};

class teleporter : public rt::entity {
public:
    static constexpr int latch_frames = 240;    // deaf to the hero after a start or an arrival
    static constexpr int transfer_frames = 56;  // from the touch to the arrival
    static constexpr int bolt_frames = 120;     // the longest the bolt shows
    static constexpr double arrival_rise = 2;   // the hero lands this far above the partner's origin
    static constexpr double bolt_rise = 90;     // the bolt's ends, above each teleporter's origin
    static constexpr bolt_style bolt{{0xFF, 0xFF, 0xFF}, {0x00, 0xFF, 0xFF}, {0x00, 0x00, 0xFF}, 15, 15};
    enum timer { unlatch = 0, transfer = 1, bolt_end = 2 };

    int tocado = 0;  // 1 while latched: the hero's touch is ignored

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    void touch_hero(rt::game& g, rt::entity& hero);
    void vars(nlohmann::json& out) const override;

    // Latched by the partner's transfer, with a fresh countdown.
    void latch();

protected:
    explicit teleporter(const twin_rules& rules) : rules_(&rules) {}
    teleporter* partner(const rt::game& g) const;

private:
    const twin_rules* rules_;  // the kind's row: static data, so a copy may share it
    const rt::kind_info* partner_kind_ = nullptr;
};

struct teletransportador_1 final : teleporter {
    static constexpr const char* kind_name = "teletransportador_1";
    teletransportador_1() : teleporter(twins[0]) {}
    // The bolt, over everything of the scene, whichever twin started the trip.
    void on_late_draw(const rt::game& g, rt::canvas& cv) const override;
};

struct teletransportador_2 final : teleporter {
    static constexpr const char* kind_name = "teletransportador_2";
    teletransportador_2() : teleporter(twins[1]) {}
};

}  // namespace zv
