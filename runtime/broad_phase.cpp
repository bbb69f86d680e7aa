/*
 * Sorts entities into one list per kind, so that a box query scans only the members of the kind
 * asked for or walks a grid of them. Changes to a list's members raise its version, and the epoch
 * stands for movement; cached boxes and grids record the values they were made from and are remade
 * by the next query that finds them out of date. A fixed list ignores the epoch, so a change to
 * one of its boxes has to come through touched().
 */
#include "runtime/broad_phase.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

// New lists start at version 0 while their grid and box cache are marked ~0, so neither can pass
// for current before it is built. Each kind's index must be below kind_count.
void broad_phase::reset(std::size_t kind_count) {
    lists_.assign(kind_count, list{});
}

// A list keeps its grid across moves only while every member's own kind is fixed: a moving
// child of a fixed parent would otherwise be looked for where it used to be.
static bool still_fixed(const std::vector<entity*>& members, bool was_fixed, const kind_info& k, const entity& e) {
    return k.fixed && e.kind().fixed && (members.empty() || was_fixed);
}

void broad_phase::insert(entity& e) {
    for (const kind_info* k : e.kind().lineage) {
        list& l = lists_[k->index];
        // Judged before the push, because an empty list takes its flag from the newcomer alone.
        // Once a mover has joined, the flag stays false until the list empties or refill replaces
        // it.
        l.fixed = still_fixed(l.members, l.fixed, *k, e);
        l.members.push_back(&e);
        ++l.version;
    }
}

void broad_phase::remove(const entity& e) {
    for (const kind_info* k : e.kind().lineage) {
        list& l = lists_[k->index];
        std::erase(l.members, &e);
        ++l.version;
    }
}

void broad_phase::insert_sorted(entity& e) {
    for (const kind_info* k : e.kind().lineage) {
        list& l = lists_[k->index];
        l.fixed = still_fixed(l.members, l.fixed, *k, e);
        // The binary search relies on ids already ascending, so insert() must be given entities in
        // creation order.
        auto at = std::lower_bound(l.members.begin(), l.members.end(), &e,
                                   [](const entity* a, const entity* b) { return a->id() < b->id(); });
        l.members.insert(at, &e);
        ++l.version;
    }
}

void broad_phase::drop_dead() {
    for (list& l : lists_) {
        auto n = l.members.size();
        std::erase_if(l.members, [](const entity* e) { return !e->alive(); });
        // The version rises only when something went, so a list that lost nobody keeps its grid.
        if (l.members.size() != n) ++l.version;
    }
}

void broad_phase::touched(const entity& e) {
    for (const kind_info* k : e.kind().lineage) ++lists_[k->index].version;
}

void broad_phase::clear() {
    for (list& l : lists_) {
        l.members.clear();
        ++l.version;
    }
}

// Compares pointers in order: the same entities at the same addresses leave the list and its
// version alone. The epoch still rises, which makes the grids of moving kinds stale.
void broad_phase::refill(const std::vector<std::unique_ptr<entity>>& all) {
    refill_.resize(lists_.size());
    for (auto& r : refill_) r.clear();
    refill_fixed_.assign(lists_.size(), 1);
    for (const auto& e : all) {
        if (!e->alive()) continue;
        for (const kind_info* k : e->kind().lineage) {
            refill_[k->index].push_back(e.get());
            refill_fixed_[k->index] &= k->fixed && e->kind().fixed;
        }
    }
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        list& l = lists_[i];
        if (refill_[i] == l.members) continue;
        std::swap(l.members, refill_[i]);
        l.fixed = refill_fixed_[i] != 0;
        ++l.version;
    }
    ++epoch_;
}

void broad_phase::cache_boxes(list& l) const {
    l.boxes.resize(l.members.size());
    l.has_box.assign(l.members.size(), 0);
    for (std::size_t i = 0; i < l.members.size(); ++i)
        if (auto b = l.members[i]->bounds()) {
            l.boxes[i] = *b;
            l.has_box[i] = 1;
        }
    l.boxes_version = l.version;
}

void broad_phase::build(list& l) const {
    grid& g = l.g;
    // Recorded before the early return below, so a list without a single box also counts as built;
    // its zero columns make query() stop at once.
    g.built_version = l.version;
    g.built_epoch = epoch_;
    g.items.clear();
    g.cols = g.rows = 0;

    std::vector<box> boxes(l.members.size());
    std::vector<bool> has(l.members.size(), false);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    std::size_t n = 0;
    for (std::size_t i = 0; i < l.members.size(); ++i) {
        const entity* e = l.members[i];
        if (!e->alive()) continue;
        auto b = e->bounds();
        if (!b) continue;
        boxes[i] = *b;
        has[i] = true;
        x0 = std::min(x0, b->left);
        y0 = std::min(y0, b->top);
        x1 = std::max(x1, b->right);
        y1 = std::max(y1, b->bottom);
        ++n;
    }
    // Stamps are per member and start at 0, while query() raises the serial before use, so the
    // first search marks with 1 and mistakes nobody for visited.
    g.stamp.assign(l.members.size(), 0);
    g.query_serial = 0;
    if (n == 0) return;

    // Cells of at least 64 pixels, grown when the members are spread so far apart (one falling
    // for ever below the scene) that the grid would hold many more cells than members.
    double w = std::max(x1 - x0, 1.0), h = std::max(y1 - y0, 1.0);
    double cell = min_cell;
    double max_cells = 4.0 * static_cast<double>(n) + 64.0;
    // For example, 100 members over 6400 by 6400 pixels would need 100 by 100 cells of 64, above
    // the limit of 464; the cell grows to about 297 pixels and the grid becomes 22 by 22.
    if ((w / cell) * (h / cell) > max_cells) cell = std::sqrt(w * h / max_cells);
    g.x0 = x0;
    g.y0 = y0;
    g.cell = cell;
    // The extra cell takes a box edge lying exactly on the far side: a width of 128 with cells of
    // 64 puts that edge in column 2, so three columns are needed.
    g.cols = static_cast<int>(std::floor(w / cell)) + 1;
    g.rows = static_cast<int>(std::floor(h / cell)) + 1;

    auto cell_range = [&](const box& b, int& c0, int& c1, int& r0, int& r1) {
        c0 = std::clamp(static_cast<int>(std::floor((b.left - x0) / cell)), 0, g.cols - 1);
        c1 = std::clamp(static_cast<int>(std::floor((b.right - x0) / cell)), 0, g.cols - 1);
        r0 = std::clamp(static_cast<int>(std::floor((b.top - y0) / cell)), 0, g.rows - 1);
        r1 = std::clamp(static_cast<int>(std::floor((b.bottom - y0) / cell)), 0, g.rows - 1);
    };
    std::size_t cells = static_cast<std::size_t>(g.cols) * g.rows;
    // A counting sort. Counts go one slot late, so the running sum turns them into offsets: cells
    // holding 2, 0 and 1 members give 0, 2, 2, 3, and cell c owns items start[c] up to start[c +
    // 1].
    g.start.assign(cells + 1, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!has[i]) continue;
        int c0, c1, r0, r1;
        cell_range(boxes[i], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) ++g.start[r * g.cols + c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) g.start[c + 1] += g.start[c];
    g.items.resize(g.start[cells]);
    // A copy serves as the write cursors, since query() needs start unchanged.
    std::vector<std::uint32_t> fill(g.start.begin(), g.start.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!has[i]) continue;
        int c0, c1, r0, r1;
        cell_range(boxes[i], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) g.items[fill[r * g.cols + c]++] = static_cast<std::uint32_t>(i);
    }
}

// The callback returns false so that the search runs to its end; the sort then restores creation
// order, which walking the grid cell by cell loses.
void broad_phase::overlapping(const kind_info& k, const box& b, std::vector<entity*>& out) const {
    out.clear();
    query(k, b, [&](entity& e) {
        out.push_back(&e);
        return false;
    });
    std::sort(out.begin(), out.end(), [](const entity* a, const entity* c) { return a->id() < c->id(); });
}

}  // namespace rt
