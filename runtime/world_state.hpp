#pragma once
// A world's state, saved and restored: what a search over the player's inputs needs to go back to
// a point of a run and try another way from there, with every entity, timer, animation and random
// draw exactly as they were.
//
// A saved state holds a copy of every live entity (made by its kind's class, kind_info::clone),
// the order of the frame's lists, the broad phase's members, the next entity id, the frame
// number, the scene and any switch asked for, the random sources, the input state and the
// effects. It does not hold what lives outside the world: the game's own globals (the game saves
// those beside it), the sound device, the trace already written, the scenes' data.
//
// Saving is cheap where nothing changed: an entity whose class has no variables of its own
// (terrain, markers) and whose built-in properties are as in the state last saved or restored is
// shared with that state, not copied again. Rock blown up, a wall moved: those are copied anew.
//
// Save and restore only between frames (not inside a handler), and restore only into the world
// the state was saved from. Entities must follow the rule on ids in runtime/entity.hpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/effects.hpp"
#include "runtime/entity.hpp"
#include "runtime/input.hpp"
#include "runtime/random.hpp"

namespace rt {

class world;
struct scene_data;

class world_state {
public:
    world_state() = default;
    bool empty() const { return !d_; }
    std::int64_t frame() const;         // the last frame run when it was saved
    std::size_t entity_count() const;

private:
    friend class world_saver;
    struct data;
    std::shared_ptr<const data> d_;
};

class world_saver {
public:
    explicit world_saver(world& w);
    world_saver(const world_saver&) = delete;
    world_saver& operator=(const world_saver&) = delete;

    world_state save();
    void restore(const world_state& s);

    // Of the last save: how many entities it copied, and how many it shared with an earlier state.
    std::size_t copied() const { return copied_; }
    std::size_t shared() const { return shared_; }

private:
    static bool same_builtins(const entity& a, const entity& b);
    world& w_;
    std::shared_ptr<const world_state::data> last_;  // the state last saved or restored
    std::vector<std::unique_ptr<entity>> next_;       // restore's scratch, kept for its capacity
    std::size_t copied_ = 0, shared_ = 0;
};

}  // namespace rt
