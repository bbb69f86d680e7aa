// What monsters do to the hero and to coins: the one contact table against the design's, what
// the registry really registers from it, and the deaths and coins that follow in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/enemies/contacts.hpp"
#include "tests/game/game_world.hpp"
#include "tests/game/scenario.hpp"

namespace {

using scenario::json;

struct design_row {
    const char* kind;
    zv::effect_at effect;
    bool steals;
};

constexpr auto self = zv::effect_at::self;
constexpr auto partner = zv::effect_at::partner;

// Every lethal kind, where its kill's smoke rises and whether it steals coins, as designed.
const design_row design[] = {
    {"enemigo_1", self, true},          {"enemigo_2", self, true},
    {"enemigo_3", self, true},          {"enemigo_4", self, true},
    {"enemigo_5", self, true},          {"enemigo_6", self, true},
    {"enemigo_7", self, true},          {"enemigo_8", self, true},
    {"enemigo_9", self, true},          {"enemigo_10", partner, true},
    {"enemigo_11", partner, true},      {"enemigo_12", self, true},
    {"enemigo_sierra", self, true},     {"enemigo_gallina", self, true},
    {"enemigo_egipcio", self, true},    {"enemigo_tortuguita", self, true},
    {"enemigo_prehistorico_2", self, true}, {"enemigo_rata", self, true},
    {"enemigo_zombie", self, true},     {"enemigo_sirerra_redonda", self, true},
    {"enemigo_fantasma_blanco", self, false}, {"enemigo_barril", self, false},
    {"enemigo_cohete", partner, true},  {"enemigo_flor", self, false},
    {"disparo_flor", self, false},      {"enemigo_lava", self, false},
};

const rt::contact_rule* rule_for(const rt::kind_info& k, const std::string& other) {
    const rt::contact_rule* found = nullptr;
    for (const rt::kind_info* p : k.lineage)
        for (const rt::contact_rule& r : p->contacts)
            if (r.other_name == other) {
                EXPECT_EQ(found, nullptr) << k.name << " has two contacts with " << other;
                found = &r;
            }
    return found;
}

}  // namespace

TEST(monster_contacts, the_table_is_the_designs) {
    std::set<std::string> seen;
    for (const zv::contact_row& r : zv::monster_contacts) {
        EXPECT_TRUE(seen.insert(std::string(r.kind)).second) << r.kind << " is in the table twice";
        auto d = std::find_if(std::begin(design), std::end(design), [&](const design_row& d) { return d.kind == r.kind; });
        ASSERT_NE(d, std::end(design)) << r.kind << " is in the table but is not a lethal kind of the design";
        EXPECT_EQ(r.effect, d->effect) << r.kind;
        EXPECT_EQ(r.steals, d->steals) << r.kind;
    }
    for (const design_row& d : design) EXPECT_TRUE(seen.contains(d.kind)) << d.kind << " is missing from the table";
}

// Each registered lethal kind has one contact with the hit box, which kills with the smoke at
// itself or at the hit box as its row says, and a coin contact exactly if it steals.
TEST(monster_contacts, each_kind_is_registered_with_the_contacts_of_its_row) {
    for (const design_row& d : design) {
        SCOPED_TRACE(d.kind);
        zt::game_world t;
        const rt::kind_info* k = t.kinds.find(d.kind);
        ASSERT_NE(k, nullptr) << "not registered";
        const rt::contact_rule* kill = rule_for(*k, "mascara_heroe_enemigos");
        ASSERT_NE(kill, nullptr);
        EXPECT_EQ(rule_for(*k, "moneda1") != nullptr, d.steals);

        rt::entity& monster = t.make(d.kind, 200, 150);
        rt::entity& hit_box = t.make("mascara_heroe_enemigos", 260, 190);
        const double mx = monster.x, my = monster.y;
        t.events.clear();
        kill->fn(monster, *t.g, hit_box);
        kill->fn(monster, *t.g, hit_box);  // the hero is dying now: nothing more
        std::vector<json> smokes;
        for (const json& e : t.events)
            if (e["event"] == "effect") smokes.push_back(e);
        ASSERT_EQ(smokes.size(), 1u);
        EXPECT_EQ(smokes[0]["type"], "smoke");
        EXPECT_EQ(smokes[0]["size"], "large");
        EXPECT_EQ(smokes[0]["color"], "#FFFFFF");
        EXPECT_EQ(smokes[0]["layer"], "below");
        EXPECT_EQ(smokes[0]["x"], d.effect == self ? mx : 260);
        EXPECT_EQ(smokes[0]["y"], d.effect == self ? my : 190);
        EXPECT_EQ(t.g->v.estado, t.g->v.muriendo);
    }
}

// Only stealers touch coins: no kind outside the table's stealers has a coin contact.
TEST(monster_contacts, only_the_tables_stealers_have_a_coin_contact) {
    zt::game_world t;
    for (const auto& k : t.kinds.all()) {
        if (!rule_for(*k, "moneda1")) continue;
        auto d = std::find_if(std::begin(design), std::end(design), [&](const design_row& d) { return d.kind == k->name; });
        EXPECT_TRUE(d != std::end(design) && d->steals) << k->name << " touches coins but is no stealer";
    }
}

using namespace scenario;

namespace {
constexpr double floor_y = 400;
}

// Two monsters on the hero's hit box from the first frame: the first kills, the second finds the
// hero dying and does nothing. One smoke, one death sound, one change of play state.
TEST(monster_contacts, two_monsters_reaching_the_hit_box_in_one_frame_kill_once) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, floor_y).wall(0, floor_y, 910, 112).coin(800, 100);
    m.at("enemigo_zombie", 290, floor_y - 24).at("enemigo_egipcio", 310, floor_y - 20);
    result res = run(dir).scene_file(m.write(dir, "two")).frames(20).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto smokes = res.events("effect");
    ASSERT_EQ(smokes.size(), 1u);
    EXPECT_EQ(smokes[0]["type"], "smoke");
    std::vector<json> deaths;
    for (const auto& s : res.events("sound"))
        if (s["name"] == "snd_muerte") deaths.push_back(s);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["frame"], smokes[0]["frame"]);
    std::vector<json> dying;
    for (const auto& e : res.events("estado"))
        if (e["value"] == "muriendo") dying.push_back(e);
    EXPECT_EQ(dying.size(), 1u);
}

// A barrel rolls over a coin and on; later the hero takes the coin, still worth 1000.
TEST(monster_contacts, a_coin_only_a_barrel_touched_is_worth_1000) {
    auto dir = temp_dir();
    fixture_map m;
    // The barrel starts at the left on the lower floor and rolls right over the coin, to its end.
    m.level(100, 200).wall(0, 200, 300, 32).wall(0, floor_y, 910, 112);
    m.at("enemigo_barril", 40, floor_y - 14).coin(400, floor_y - 12).at("punto_de_control_barril_destroy", 700, floor_y - 8);
    m.coin(880, 60);
    // The hero walks off its ledge once the barrel has gone and takes the coin.
    result res = run(dir).scene_file(m.write(dir, "barrel_coin")).watch("enemigo_barril").press(140, "right").frames(260).go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto barrel = res.watch("enemigo_barril");
    ASSERT_FALSE(barrel.empty());
    bool crossed = false;
    for (const auto& [f, b] : barrel) crossed = crossed || std::fabs(b["x"].get<double>() - 400) < 10;
    EXPECT_TRUE(crossed) << "the barrel never rolled over the coin";
    EXPECT_NE(res.first_frame("destroy", [](const json& e) { return e["kind"] == "enemigo_barril"; }), -1);
    EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), -1);
    EXPECT_TRUE(res.events("effect").empty()) << "a coin was stolen";
    EXPECT_EQ(res.dump["globals"]["puntos"], 1000);
    EXPECT_EQ(res.dump["score"], 1000);
}
