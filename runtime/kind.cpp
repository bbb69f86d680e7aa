/*
 * Kinds are gathered first and linked afterwards. add_kind files each one under its name while the
 * registry is open; seal then turns the names of parents and contact partners into pointers and
 * flattens every chain of parents into a lineage, so a kind may name one registered later. Lookup
 * by name works before and after sealing, but the resolved pointers and lineages can be relied on
 * only once seal has returned.
 */
#include "runtime/kind.hpp"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

namespace rt {

const std::vector<placement_value>& builtin_placement_values() {
    static const std::vector<placement_value> values{
        {"depth", value_type::number},       {"visible", value_type::boolean},
        {"image_index", value_type::number}, {"image_speed", value_type::number},
        {"image_angle", value_type::number}, {"image_alpha", value_type::number},
        {"sprite", value_type::sprite},
    };
    return values;
}

const char* value_type_name(value_type t) {
    switch (t) {
        case value_type::boolean: return "bool";
        case value_type::number: return "float";
        case value_type::whole: return "int";
        case value_type::text: return "string";
        case value_type::sprite: return "string (a sprite name)";
    }
    return "?";
}

bool value_fits(value_type t, const property& v) {
    switch (t) {
        case value_type::boolean: return std::holds_alternative<bool>(v);
        case value_type::number: return std::holds_alternative<double>(v);
        case value_type::whole: {
            const double* d = std::get_if<double>(&v);
            // Whole numbers are held as doubles: 3.0 fits, 3.5 does not. NaN fails the first
            // comparison and infinity the second; up to 1e15 a double still holds every whole
            // number exactly.
            return d && std::floor(*d) == *d && std::fabs(*d) <= 1e15;
        }
        case value_type::text:
        case value_type::sprite: return std::holds_alternative<std::string>(v);
    }
    return false;
}

std::string class_name(std::type_index t) {
    int status = 0;
    char* readable = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : t.name();
    // The demangler allocates its result with malloc, so it is freed here; when it fails, the raw
    // name is used and freeing null does nothing.
    std::free(readable);
    return out;
}

kind_info& kind_registry::add_kind(std::string name) {
    if (sealed_) throw std::logic_error("kind " + name + " added after the registry was sealed");
    if (by_name_.contains(name)) throw std::logic_error("kind " + name + " registered twice");
    auto k = std::make_unique<kind_info>();
    k->name = name;
    k->index = static_cast<int>(kinds_.size());
    // The map and the builders keep this address. It stays good while kinds_ grows because the
    // vector moves only the owning pointers, not the kinds themselves.
    kind_info& ref = *k;
    by_name_.emplace(std::move(name), &ref);
    kinds_.push_back(std::move(k));
    return ref;
}

void kind_registry::seal() {
    for (auto& k : kinds_) {
        if (!k->parent_name.empty()) {
            auto it = by_name_.find(k->parent_name);
            if (it == by_name_.end())
                throw std::logic_error("kind " + k->name + " names an unknown parent " + k->parent_name);
            k->parent = it->second;
        }
        for (auto& c : k->contacts) {
            auto it = by_name_.find(c.other_name);
            if (it == by_name_.end())
                throw std::logic_error("kind " + k->name + " has a contact with an unknown kind " + c.other_name);
            c.other = it->second;
        }
    }
    // A second pass, since a lineage can be walked only when all parents are resolved. For C with
    // parent B and grandparent A it gives C, B, A, and has_contacts becomes true if one of the
    // three declares a contact.
    for (auto& k : kinds_) {
        k->lineage.clear();
        int guard = 0;
        for (const kind_info* p = k.get(); p; p = p->parent) {
            // A cycle would never reach a null parent, so the walk gives up at the 65th step.
            if (++guard > 64) throw std::logic_error("kind " + k->name + " has a cycle of parents");
            k->lineage.push_back(p);
            k->has_contacts = k->has_contacts || !p->contacts.empty();
        }
    }
    sealed_ = true;
}

const kind_info* kind_registry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const kind_info& kind_registry::get(std::string_view name) const {
    if (auto* k = find(name)) return *k;
    throw std::out_of_range("unknown kind " + std::string(name));
}

}  // namespace rt
