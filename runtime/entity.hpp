#pragma once
// An entity: the built-in properties every kind has, and the handlers a kind may override.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "runtime/scene_data.hpp"
#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "runtime/types.hpp"

namespace rt {

// Whatever the game built on this runtime hands its handlers. The game defines it; here it is
// only passed along.
struct game;

class canvas;
class world;
struct kind_info;

using entity_id = std::uint64_t;  // unique in a run, never reused; 0 is no entity

class world_saver;

// An entity is a plain value: a world's state is saved and restored (runtime/world_state.hpp) by
// copying its entities with their class's copy constructor and assignment, and the restored
// copies live at other addresses. So a kind keeps another entity only as its entity_id and looks
// it up with world::find (or asks world::first for it) when it needs it; it never keeps a pointer
// or reference to an entity, nor anything that owns state outside itself. Pointers to what never
// changes during a run (sprites, kinds, the world) are fine. A restored world also forgets
// anything a kind keeps outside its entities (a static, a cache): keep such things in the game
// globals or in an entity.
class entity {
public:
    entity() = default;
    entity(const entity&) = default;
    entity& operator=(const entity&) = default;
    virtual ~entity() = default;

    // Handlers. Contacts are declared in the kind registry rather than overridden here.
    virtual void on_create(game&) {}
    virtual void on_update(game&) {}
    virtual void on_timer(game&, int /*timer*/) {}
    virtual void on_tap(game&) {}      // a press inside the entity's collision box
    virtual void on_any_tap(game&) {}  // a press anywhere
    virtual void on_draw(const game&, canvas& cv) const;  // default: the sprite as it stands
    virtual void on_late_draw(const game&, canvas&) const {}
    virtual void on_gui_draw(const game&, canvas&) const {}
    // The kind's own variables by their names, for the dump.
    virtual void vars(nlohmann::json&) const {}
    // A placement value that the kind declares (kind_builder::value), right after creation.
    virtual void set_value(game&, std::string_view /*name*/, const property& /*value*/) {}

    // Built-in properties.
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;
    const sprite_info* sprite = nullptr;
    double image_index = 0;  // animation frame, fractional
    double image_speed = 0;  // frames per game frame
    double image_xscale = 1, image_yscale = 1;  // the sign of the horizontal scale is the facing
    double image_angle = 0;  // degrees counter-clockwise
    double image_alpha = 1;
    double depth = 0;        // lower is drawn on top
    bool visible = true;
    double hspeed = 0, vspeed = 0;  // pixels per frame, y downward
    double gravity = 0;             // added to vspeed every frame
    double friction = 0;            // taken off the speed every frame

    // The velocity seen as a speed and a direction (degrees counter-clockwise, y downward).
    double speed() const { return std::hypot(hspeed, vspeed); }
    double direction() const;
    void set_speed(double s);       // keeps the direction
    void set_direction(double deg); // keeps the speed

    // A sprite change keeps the animation frame number.
    void set_sprite(const sprite_info* s) { sprite = s; }
    int frame() const;  // image_index as a whole frame of the current sprite

    // Timers 0 to 2. Armed with n in frame F, the handler runs once, in frame F + n.
    void set_timer(int t, int frames);
    int timer(int t) const { return timers_[t].remaining; }  // -1 when not armed

    // The collision box in scene coordinates with the entity at (px, py); empty without a sprite.
    std::optional<box> box_at(double px, double py) const;
    std::optional<box> bounds() const { return box_at(x, y); }

    // One animation of each sort at a time; a new request replaces the running one. The start
    // value is set at once.
    void animate_move(double x0, double y0, double x1, double y1, double frames, ease curve);
    void animate_scale(double x0, double y0, double x1, double y1, double frames, ease curve);
    void animate_fade(double a0, double a1, double frames, ease curve);

    entity_id id() const { return id_; }
    const kind_info& kind() const { return *kind_; }
    bool alive() const { return alive_; }
    bool is(const kind_info& k) const;  // this kind or one of its children

private:
    friend class world;
    friend class world_saver;
    struct timer_state {
        int remaining = -1;
        std::int64_t armed_in = 0;
        friend bool operator==(const timer_state&, const timer_state&) = default;
    };
    std::array<timer_state, 3> timers_{};
    std::optional<tween> move_, scale_, fade_;
    const kind_info* kind_ = nullptr;
    world* world_ = nullptr;
    entity_id id_ = 0;
    bool alive_ = true;
    bool timed_ = false, animated_ = false;  // in the world's lists of armed timers, of animations
    // Fills the end of the class, so that no variable of a kind's class can be laid out inside
    // it: a class then adds variables exactly when it is larger than entity (kind_info::own_vars).
    unsigned char tail_[5]{};
};

}  // namespace rt
