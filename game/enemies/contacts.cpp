/*
 * Finds a kind's contact row by linear search; the returned reference points into the static
 * table, so it stays valid.
 */
#include "game/enemies/contacts.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zv {

const contact_row& contact_row_of(std::string_view kind) {
    auto it = std::find_if(monster_contacts.begin(), monster_contacts.end(),
                           [&](const contact_row& r) { return r.kind == kind; });
    // A kind registered through add_monster without a row throws here.
    if (it == monster_contacts.end())
        throw std::logic_error("kind " + std::string(kind) + " is not in the table of lethal contacts");
    return *it;
}

}  // namespace zv
