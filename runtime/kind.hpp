#pragma once
// Entity kinds: one registry, keyed by the names that scene files use.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "runtime/entity.hpp"
#include "runtime/scene_data.hpp"

namespace rt {

using contact_fn = std::function<void(entity& self, game& g, entity& other)>;

struct contact_rule {
    std::string other_name;
    const kind_info* other = nullptr;  // resolved when the registry is sealed
    contact_fn fn;
};

// A placement value: what a scene file may set on one placed entity, by name and type.
enum class value_type { boolean, number, whole, text, sprite };
struct placement_value {
    std::string name;
    value_type type;
};
// The values every kind takes (applied by the world right after the creation handler).
const std::vector<placement_value>& builtin_placement_values();
const char* value_type_name(value_type t);
// Whether a value read from a scene file can serve as a value of type t.
bool value_fits(value_type t, const property& v);

// The readable name of a C++ class, for messages.
std::string class_name(std::type_index t);

namespace detail {
struct tail_probe final : entity {
    char c;
};
}  // namespace detail
// kind_info::own_vars is told by size: that holds only while a class's variables cannot hide in
// padding at the end of entity. Resize entity::tail_ when entity's own members change.
static_assert(sizeof(detail::tail_probe) > sizeof(entity), "entity ends in padding: resize entity::tail_");

struct kind_info {
    std::string name;
    int index = 0;                       // registration order
    std::type_index type = typeid(void);  // the class that makes its entities
    std::string parent_name;
    const kind_info* parent = nullptr;
    std::string sprite_name;             // default sprite of a new entity
    double depth = 0;                    // draw depth of a new entity
    bool persistent = false;             // outlives a scene switch
    bool fixed = false;                  // never moves once placed (terrain, markers): a cached broad phase
    bool placeable = true;               // a designer may place it; the level editor offers it
    bool has_update = false, has_tap = false, has_any_tap = false, has_late_draw = false, has_gui_draw = false;
    bool has_contacts = false;           // this kind or a parent declares one (set when sealed)
    std::function<std::unique_ptr<entity>()> make;
    // Copies of an entity of this kind, for saving a world's state and restoring it
    // (runtime/world_state.hpp): a new copy for the world, a copy kept by saved states, and a
    // copy written over another entity of the same kind.
    std::unique_ptr<entity> (*clone)(const entity&) = nullptr;
    std::shared_ptr<const entity> (*keep)(const entity&) = nullptr;
    void (*assign)(entity& to, const entity& from) = nullptr;
    // The class has variables of its own beyond the built-in properties; without them a saved
    // state can tell from the built-in properties alone that an entity has not changed.
    bool own_vars = false;
    std::vector<contact_rule> contacts;  // declared on this kind itself
    std::vector<const kind_info*> lineage;  // this kind, then its parent, grandparent, ...
    std::vector<placement_value> values;    // placement values of its own, beyond the built-in ones

    // A placement value that this kind or one of its parents declares; null for the built-in
    // ones and for names it does not take.
    const placement_value* own_value(std::string_view name) const {
        for (const kind_info* p = this; p; p = p->parent)
            for (const placement_value& v : p->values)
                if (v.name == name) return &v;
        return nullptr;
    }
    bool is(const kind_info& k) const {
        for (const kind_info* p = this; p; p = p->parent)
            if (p == &k) return true;
        return false;
    }
};

class kind_registry;

template <class K> class kind_builder {
public:
    kind_builder(kind_registry& r, kind_info& k) : reg_(r), k_(k) {}
    kind_builder& sprite(std::string name) { k_.sprite_name = std::move(name); return *this; }
    kind_builder& parent(std::string name) { k_.parent_name = std::move(name); return *this; }
    kind_builder& depth(double d) { k_.depth = d; return *this; }
    kind_builder& persistent() { k_.persistent = true; return *this; }
    kind_builder& fixed() { k_.fixed = true; return *this; }
    // Only other entities make it (popups, bits, projectiles, the hero's hit box): the level
    // editor does not offer it.
    kind_builder& not_placed() { k_.placeable = false; return *this; }
    // A placement value of this kind's own, handed to entity::set_value after creation.
    kind_builder& value(std::string name, value_type t) {
        k_.values.push_back({std::move(name), t});
        return *this;
    }
    // A handler of this kind for contact with kind `other`, as a member `void f(game&, Other&)`.
    template <class Other> kind_builder& contact(std::string other, void (K::*fn)(game&, Other&)) {
        k_.contacts.push_back({std::move(other), nullptr, [fn](entity& self, game& g, entity& o) {
                                   (static_cast<K&>(self).*fn)(g, static_cast<Other&>(o));
                               }});
        return *this;
    }
    // ... or as any callable `void(K&, game&, entity&)`.
    template <class F> kind_builder& contact_with(std::string other, F f) {
        k_.contacts.push_back({std::move(other), nullptr, [f](entity& self, game& g, entity& o) {
                                   f(static_cast<K&>(self), g, o);
                               }});
        return *this;
    }

private:
    kind_registry& reg_;
    kind_info& k_;
};

template <class K>
concept named_kind = requires {
    { K::kind_name } -> std::convertible_to<const char*>;
};

class kind_registry {
public:
    // A class made for one kind names it itself (`static constexpr const char* kind_name`), and
    // is registered under that name only, so that the name and the class cannot disagree.
    template <named_kind K> kind_builder<K> add() { return add<K>(K::kind_name); }
    // A class without a name of its own (terrain, markers, icons) serves any number of kinds.
    template <class K> kind_builder<K> add(std::string name) {
        static_assert(std::is_base_of_v<entity, K>);
        if constexpr (named_kind<K>)
            if (name != K::kind_name)
                throw std::logic_error("class " + class_name(typeid(K)) + " is the kind " + K::kind_name +
                                       " and cannot be registered as " + name);
        // A saved world copies its entities: see the rule on entity ids in runtime/entity.hpp.
        static_assert(std::is_copy_constructible_v<K> && std::is_copy_assignable_v<K>,
                      "an entity must be copyable so that a world can be saved and restored: refer to other "
                      "entities by entity_id, never by pointer, reference or owning handle");
        kind_info& k = add_kind(std::move(name));
        k.type = typeid(K);
        k.make = [] { return std::make_unique<K>(); };
        k.clone = [](const entity& e) -> std::unique_ptr<entity> { return std::make_unique<K>(static_cast<const K&>(e)); };
        k.keep = [](const entity& e) -> std::shared_ptr<const entity> {
            return std::make_shared<const K>(static_cast<const K&>(e));
        };
        k.assign = [](entity& to, const entity& from) { static_cast<K&>(to) = static_cast<const K&>(from); };
        k.own_vars = sizeof(K) != sizeof(entity);
        using tap_t = void (entity::*)(game&);
        k.has_update = !std::is_same_v<decltype(&K::on_update), tap_t>;
        using draw_t = void (entity::*)(const game&, canvas&) const;
        k.has_tap = !std::is_same_v<decltype(&K::on_tap), tap_t>;
        k.has_any_tap = !std::is_same_v<decltype(&K::on_any_tap), tap_t>;
        k.has_late_draw = !std::is_same_v<decltype(&K::on_late_draw), draw_t>;
        k.has_gui_draw = !std::is_same_v<decltype(&K::on_gui_draw), draw_t>;
        return kind_builder<K>(*this, k);
    }

    // Resolves parents and contact partners. Throws on a name that is not registered.
    void seal();

    const kind_info* find(std::string_view name) const;
    const kind_info& get(std::string_view name) const;  // throws std::out_of_range naming the kind
    const std::vector<std::unique_ptr<kind_info>>& all() const { return kinds_; }

private:
    kind_info& add_kind(std::string name);
    std::vector<std::unique_ptr<kind_info>> kinds_;
    std::unordered_map<std::string, kind_info*> by_name_;
    bool sealed_ = false;
};

}  // namespace rt
