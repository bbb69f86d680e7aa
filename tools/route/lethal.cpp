/*
 * Turns the names of the lethal contacts into flags by kind index, marking each named kind
 * together with every registered kind that is one of it.
 */
#include "tools/route/lethal.hpp"

#include <string>

#include "game/enemies/contacts.hpp"

namespace route {

std::vector<bool> lethal_kinds(const rt::kind_registry& kinds) {
    std::vector<bool> out(kinds.all().size(), false);
    auto mark = [&](std::string_view name) {
        // A name the registry does not know marks nothing.
        if (const rt::kind_info* k = kinds.find(name))
            for (const auto& other : kinds.all())
                if (other->is(*k)) out[other->index] = true;
    };
    for (const zv::contact_row& row : zv::monster_contacts) mark(row.kind);
    mark("enemigo_rayo");
    return out;
}

}  // namespace route
