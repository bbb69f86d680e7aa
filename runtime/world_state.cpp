/*
 * Copies a world's live entities and its frame-level fields into a shared, read-only snapshot, and
 * writes such a snapshot back into the world. Both directions walk two lists ordered by id side by
 * side, so matching entities takes one pass and no searching. The snapshot last saved or restored
 * stays in last_, and the next save reuses its entity copies where it can. Restoring keeps the
 * world's own objects where id and kind agree, then refills the work lists, which hold raw
 * pointers to those objects.
 */
#include "runtime/world_state.hpp"

#include <stdexcept>

#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace rt {

struct world_state::data {
    struct item {
        // Const because several states may point to the same copy.
        std::shared_ptr<const entity> e;
        bool moving;  // in the pass of previous positions and built-in motion
    };
    std::vector<item> entities;  // the live ones, in creation order
    entity_id next_id = 1;
    std::int64_t frame = -1;
    std::string scene, pending_scene;
    // Not owned: the scene data must outlive the states that point to it.
    const scene_data* current = nullptr;
    bool pending_restart = false, quit = false;
    random rng, draw_rng;
    input in;
    effects fx;
};

std::int64_t world_state::frame() const { return d_ ? d_->frame : -1; }
std::size_t world_state::entity_count() const { return d_ ? d_->entities.size() : 0; }

world_saver::world_saver(world& w) : w_(w) {}

// Both save and restore trust this to notice a change. A built-in property left out here would let
// save share an outdated copy and restore skip an assignment it needs. A class's own variables are
// not compared, so callers test own_vars first.
bool world_saver::same_builtins(const entity& a, const entity& b) {
    return a.id_ == b.id_ && a.kind_ == b.kind_ && a.alive_ == b.alive_ && a.x == b.x && a.y == b.y &&
           a.xprevious == b.xprevious && a.yprevious == b.yprevious && a.sprite == b.sprite &&
           a.image_index == b.image_index && a.image_speed == b.image_speed && a.image_xscale == b.image_xscale &&
           a.image_yscale == b.image_yscale && a.image_angle == b.image_angle && a.image_alpha == b.image_alpha &&
           a.depth == b.depth && a.visible == b.visible && a.hspeed == b.hspeed && a.vspeed == b.vspeed &&
           a.gravity == b.gravity && a.friction == b.friction && a.timers_ == b.timers_ && a.move_ == b.move_ &&
           a.scale_ == b.scale_ && a.fade_ == b.fade_ && a.timed_ == b.timed_ && a.animated_ == b.animated_ &&
           a.world_ == b.world_;
}

world_state world_saver::save() {
    const world& w = w_;
    auto d = std::make_shared<world_state::data>();
    d->entities.reserve(w.all_.size());
    const std::vector<world_state::data::item>* before = last_ ? &last_->entities : nullptr;
    std::size_t bi = 0;
    auto moving = w.moving_.begin();  // like all_, in creation order
    copied_ = shared_ = 0;
    for (const auto& owned : w.all_) {
        const entity& e = *owned;
        if (!e.alive_) continue;
        while (moving != w.moving_.end() && (*moving)->id_ < e.id_) ++moving;
        // The cursor stops at the first id not below this one. With ids 2 and 5 in moving_, entity
        // 1 leaves it on 2 and is not in motion, while entity 2 matches.
        bool in_motion = moving != w.moving_.end() && *moving == &e;
        std::shared_ptr<const entity> copy;
        if (before && !e.kind_->own_vars) {
            while (bi < before->size() && (*before)[bi].e->id_ < e.id_) ++bi;
            if (bi < before->size() && same_builtins(e, *(*before)[bi].e)) copy = (*before)[bi].e;
        }
        if (copy) {
            ++shared_;
        } else {
            copy = e.kind_->keep(e);
            ++copied_;
        }
        d->entities.push_back({std::move(copy), in_motion});
    }
    d->next_id = w.next_id_;
    d->frame = w.frame_;
    d->scene = w.scene_;
    d->pending_scene = w.pending_scene_;
    d->current = w.current_;
    d->pending_restart = w.pending_restart_;
    d->quit = w.quit_;
    d->rng = w.rng_;
    d->draw_rng = w.draw_rng_;
    d->in = w.input_;
    d->fx = w.effects_;
    // Keeps the snapshot alive for the next comparison even if the caller drops the returned
    // state.
    last_ = d;
    world_state s;
    s.d_ = std::move(d);
    return s;
}

void world_saver::restore(const world_state& s) {
    if (!s.d_) throw std::logic_error("restoring a world from an empty saved state");
    const world_state::data& d = *s.d_;
    world& w = w_;
    auto& all = w.all_;
    // Removes only the id's entry, and only if it names this very object. The object itself stays
    // in its slot until next_ is cleared.
    auto drop = [&](std::unique_ptr<entity>& e) {
        auto it = w.by_id_.find(e->id_);
        if (it != w.by_id_.end() && it->second == e.get()) w.by_id_.erase(it);
    };

    // Entities that are in both keep their objects, brought back to the state's values; the
    // others are dropped or made anew. Both lists are in creation order, that is by id.
    next_.clear();
    next_.reserve(d.entities.size());
    std::size_t wi = 0;
    // With saved ids 1, 3, 4 and world ids 1, 2, 3, 5, this keeps 1, drops 2, keeps 3 and clones
    // 4; the loop after it drops 5.
    for (const auto& item : d.entities) {
        const entity& src = *item.e;
        while (wi < all.size() && all[wi]->id_ < src.id_) drop(all[wi++]);
        if (wi < all.size() && all[wi]->id_ == src.id_ && all[wi]->kind_ == src.kind_) {
            entity& obj = *all[wi];
            // Read before assign, which overwrites alive_ with the saved value.
            bool listed = obj.alive_;
            if (src.kind_->own_vars || !same_builtins(obj, src)) src.kind_->assign(obj, src);
            if (!listed) w.by_id_[obj.id_] = &obj;
            next_.push_back(std::move(all[wi++]));
            continue;
        }
        // The same id on another branch of a search can be another entity altogether.
        if (wi < all.size() && all[wi]->id_ == src.id_) drop(all[wi++]);
        std::unique_ptr<entity> copy = src.kind_->clone(src);
        w.by_id_[copy->id_] = copy.get();
        next_.push_back(std::move(copy));
    }
    while (wi < all.size()) drop(all[wi++]);
    std::swap(all, next_);  // next_ holds the dropped entities until the lists no longer name them

    for (auto* list : {&w.moving_, &w.updating_, &w.tappable_, &w.touching_, &w.timed_, &w.animated_}) list->clear();

    // The loop above added one object per saved item, so index i means the same entity in both
    // lists.
    for (std::size_t i = 0; i < all.size(); ++i) {
        entity* e = all[i].get();
        const kind_info& k = *e->kind_;
        if (d.entities[i].moving) w.moving_.push_back(e);
        if (k.has_update) w.updating_.push_back(e);
        if (k.has_tap || k.has_any_tap) w.tappable_.push_back(e);
        if (k.has_contacts) w.touching_.push_back(e);
        if (e->timed_) w.timed_.push_back(e);
        if (e->animated_) w.animated_.push_back(e);
    }
    // The lists were just filled in id order.
    w.timed_sorted_ = w.animated_sorted_ = true;
    w.phase_.refill(all);
    next_.clear();
    w.next_id_ = d.next_id;
    // Only live entities are saved, so no dead one is waiting to be removed.
    w.dead_pending_ = false;
    w.frame_ = d.frame;
    w.trace_.set_frame(d.frame);
    w.scene_ = d.scene;
    w.pending_scene_ = d.pending_scene;
    w.current_ = d.current;
    w.pending_restart_ = d.pending_restart;
    w.quit_ = d.quit;
    w.rng_ = d.rng;
    w.draw_rng_ = d.draw_rng;
    w.input_ = d.in;
    w.effects_ = d.fx;
    // The world now equals s, so the next save can share with it.
    last_ = s.d_;
}

}  // namespace rt
