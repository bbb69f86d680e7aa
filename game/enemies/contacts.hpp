#pragma once
// What every lethal kind does to the hero and to the coins: one table, from which each kind's
// contact handlers are registered. A kind's own file holds only how it moves.
#include <array>
#include <string_view>

#include "game/coins/moneda1.hpp"
#include "game/flow/kill.hpp"
#include "runtime/kind.hpp"

namespace zv {

// Where the rising smoke of a kill shows: at the monster, or at the hit box it touched.
enum class effect_at { self, partner };

struct contact_row {
    std::string_view kind;
    effect_at effect;
    bool steals;  // a touched coin is worth half
};

// Every kind here kills on touching the hero's hit box. (The lightning barrier kills only while
// charged, and is a device of its own.)
inline constexpr std::array<contact_row, 26> monster_contacts{{
    {"enemigo_1", effect_at::self, true},
    {"enemigo_2", effect_at::self, true},
    {"enemigo_3", effect_at::self, true},
    {"enemigo_4", effect_at::self, true},
    {"enemigo_5", effect_at::self, true},
    {"enemigo_6", effect_at::self, true},
    {"enemigo_7", effect_at::self, true},
    {"enemigo_8", effect_at::self, true},
    {"enemigo_9", effect_at::self, true},
    {"enemigo_10", effect_at::partner, true},
    {"enemigo_11", effect_at::partner, true},
    {"enemigo_12", effect_at::self, true},
    {"enemigo_sierra", effect_at::self, true},
    {"enemigo_gallina", effect_at::self, true},
    {"enemigo_egipcio", effect_at::self, true},
    {"enemigo_tortuguita", effect_at::self, true},
    {"enemigo_prehistorico_2", effect_at::self, true},
    {"enemigo_rata", effect_at::self, true},
    {"enemigo_zombie", effect_at::self, true},
    {"enemigo_sirerra_redonda", effect_at::self, true},
    {"enemigo_fantasma_blanco", effect_at::self, false},
    {"enemigo_barril", effect_at::self, false},
    {"enemigo_cohete", effect_at::partner, true},
    {"enemigo_flor", effect_at::self, false},
    {"disparo_flor", effect_at::self, false},
    {"enemigo_lava", effect_at::self, false},
}};

// The row of a lethal kind; throws std::logic_error for a kind that is not in the table.
const contact_row& contact_row_of(std::string_view kind);

// Adds a kind's contacts with the hit box and, for stealers, with the coins, from its row.
template <class K> void add_monster_contacts(rt::kind_builder<K>& b, const contact_row& row) {
    b.contact_with("mascara_heroe_enemigos", row.effect == effect_at::self ? kill_at_self : kill_at_partner);
    if (row.steals) b.contact_with("moneda1", steal_touched_coin);
}

// Registers a lethal kind with the contacts of its row. The class names its kind itself, or,
// for a kind with no code of its own, the name is given.
template <rt::named_kind K> rt::kind_builder<K> add_monster(rt::kind_registry& r) {
    auto b = r.add<K>();
    add_monster_contacts(b, contact_row_of(K::kind_name));
    return b;
}
template <class K> rt::kind_builder<K> add_monster(rt::kind_registry& r, std::string_view name) {
    auto b = r.add<K>(std::string(name));
    add_monster_contacts(b, contact_row_of(name));
    return b;
}

}  // namespace zv
