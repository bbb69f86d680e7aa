#include "runtime/kind.hpp"

namespace rt {

kind_info& kind_registry::add_kind(std::string name) {
    if (sealed_) throw std::logic_error("kind " + name + " added after the registry was sealed");
    if (by_name_.contains(name)) throw std::logic_error("kind " + name + " registered twice");
    auto k = std::make_unique<kind_info>();
    k->name = name;
    k->index = static_cast<int>(kinds_.size());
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
    for (auto& k : kinds_) {
        k->lineage.clear();
        int guard = 0;
        for (const kind_info* p = k.get(); p; p = p->parent) {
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
