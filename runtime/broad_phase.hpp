#pragma once
// Which entities of a kind lie near a box. Each kind keeps its members (its children's
// included) in creation order; a kind with many members also gets a uniform grid, rebuilt only
// when its members change or, for kinds that move, when positions may have changed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/entity.hpp"
#include "runtime/kind.hpp"

namespace rt {

class broad_phase {
public:
    // Below this many members a plain scan beats building a grid.
    static constexpr std::size_t scan_limit = 32;
    static constexpr double min_cell = 64;  // pixels

    void reset(std::size_t kind_count);
    void insert(entity& e);                 // into the lists of its kind and every parent
    void remove(const entity& e);           // the same, eagerly; used by change_kind
    void insert_sorted(entity& e);          // keeps creation order; used by change_kind
    void drop_dead();                       // removes destroyed entities from every list
    void touched(const entity& e);          // a fixed entity moved or was resized
    void moved() { ++epoch_; }              // anything that moves may have moved
    void clear();
    // The lists made again from every live entity, in creation order (a restored world). A list
    // that comes out as it was keeps its grid.
    void refill(const std::vector<std::unique_ptr<entity>>& all);

    const std::vector<entity*>& members(const kind_info& k) const { return lists_[k.index].members; }

    // Calls f(entity&) for each live member of k whose box overlaps b, until f returns true.
    // Members are visited in no particular order; each at most once. Returns whether f stopped it.
    template <class F> bool query(const kind_info& k, const box& b, F&& f) const;
    // Live members of k overlapping b, in creation order.
    void overlapping(const kind_info& k, const box& b, std::vector<entity*>& out) const;

private:
    struct grid {
        double x0 = 0, y0 = 0, cell = min_cell;
        int cols = 0, rows = 0;
        std::vector<std::uint32_t> start;  // per cell, into items; cols*rows+1 entries
        std::vector<std::uint32_t> items;  // member indices
        std::uint64_t built_version = ~0ull, built_epoch = ~0ull;
        std::vector<std::uint32_t> stamp;
        std::uint32_t query_serial = 0;
    };
    struct list {
        std::vector<entity*> members;
        std::uint64_t version = 0;
        bool fixed = false;
        grid g;
        // A fixed list's boxes, by member, made once for each version: terrain is asked about
        // many times a frame (the hero's pixel steps) and never moves.
        std::vector<box> boxes;
        std::vector<char> has_box;
        std::uint64_t boxes_version = ~0ull;
    };
    void build(list& l) const;
    void cache_boxes(list& l) const;
    // The box of member i, from the cache of a fixed list.
    static bool box_of(const list& l, std::size_t i, box& out) {
        if (l.fixed) {
            if (!l.has_box[i]) return false;
            out = l.boxes[i];
            return true;
        }
        auto b = l.members[i]->bounds();
        if (b) out = *b;
        return b.has_value();
    }
    bool grid_stale(const list& l) const {
        return l.g.built_version != l.version || (!l.fixed && l.g.built_epoch != epoch_);
    }

    mutable std::vector<list> lists_;
    std::uint64_t epoch_ = 0;
    std::vector<std::vector<entity*>> refill_;  // refill's scratch, kept for its capacity
    std::vector<char> refill_fixed_;
};

template <class F> bool broad_phase::query(const kind_info& k, const box& b, F&& f) const {
    list& l = lists_[k.index];
    if (l.fixed && l.boxes_version != l.version) cache_boxes(l);
    box eb;
    if (l.members.size() <= scan_limit) {
        for (std::size_t i = 0, n = l.members.size(); i < n; ++i) {
            entity* e = l.members[i];
            if (!e->alive() || !box_of(l, i, eb)) continue;
            if (eb.overlaps(b) && f(*e)) return true;
        }
        return false;
    }
    if (grid_stale(l)) build(l);
    grid& g = l.g;
    if (g.cols == 0) return false;
    // The cell of a coordinate, held to one cell beyond the grid before it becomes a whole
    // number: a box may reach far past any int (the path of something that has fallen for hours).
    auto cell_of = [&](double v, double origin, int count) {
        return static_cast<int>(std::clamp(std::floor((v - origin) / g.cell), -1.0, double(count)));
    };
    int c0 = cell_of(b.left, g.x0, g.cols), c1 = cell_of(b.right, g.x0, g.cols);
    int r0 = cell_of(b.top, g.y0, g.rows), r1 = cell_of(b.bottom, g.y0, g.rows);
    if (c1 < 0 || r1 < 0 || c0 >= g.cols || r0 >= g.rows) return false;
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, g.cols - 1);
    r1 = std::min(r1, g.rows - 1);
    if (++g.query_serial == 0) {
        std::fill(g.stamp.begin(), g.stamp.end(), 0);
        g.query_serial = 1;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            int cell = r * g.cols + c;
            for (std::uint32_t i = g.start[cell]; i < g.start[cell + 1]; ++i) {
                std::uint32_t m = g.items[i];
                if (g.stamp[m] == g.query_serial) continue;
                g.stamp[m] = g.query_serial;
                entity* e = l.members[m];
                if (!e->alive() || !box_of(l, m, eb)) continue;
                if (eb.overlaps(b) && f(*e)) return true;
            }
        }
    return false;
}

}  // namespace rt
