/*
 * Finds what differs from the last frame by comparing one hash per cell. A frame runs as
 * begin_frame(), add() for each call in drawing order, then end_frame(), which turns changed cells
 * into rectangles, grows and merges them, and swaps the two hash grids. The returned list is the
 * map's own and is rewritten by the next end_frame().
 */
#include "runtime/sdl/damage.hpp"

#include <algorithm>
#include <utility>

namespace rt::sdl {

pixel_rect bounding(const pixel_rect& a, const pixel_rect& b) {
    // An empty rectangle adds nothing; its corners must not stretch the result.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// Rectangles that do not meet give crossed corners, which empty() reports, so check that before
// using the result.
pixel_rect intersection(const pixel_rect& a, const pixel_rect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Rounded up, so a partial cell at the edge counts: a width of 910 gives 57 columns, the last 14
// pixels wide.
damage_map::damage_map(int width, int height)
    : width_(width),
      height_(height),
      columns_((width + cell - 1) / cell),
      rows_((height + cell - 1) / cell),
      now_(std::size_t(columns_) * rows_),
      before_(now_.size()) {}

void damage_map::begin_frame() {
    std::fill(now_.begin(), now_.end(), 0);
    inexact_.clear();
}

void damage_map::add(pixel_rect box, std::uint64_t hash, bool exact) {
    box = intersection(box, screen());
    if (box.empty()) return;
    if (!exact) inexact_.push_back(box);
    // x2 is just outside, hence the - 1: a box from 0 to 16 touches column 0 only.
    int c1 = box.x1 / cell, c2 = (box.x2 - 1) / cell;
    int r1 = box.y1 / cell, r2 = (box.y2 - 1) / cell;
    for (int r = r1; r <= r2; ++r) {
        auto* row = now_.data() + std::size_t(r) * columns_;
        for (int c = c1; c <= c2; ++c) row[c] = hash_mix(row[c], hash);
    }
}

const std::vector<pixel_rect>& damage_map::end_frame() {
    rects_.clear();
    if (std::exchange(invalid_, false)) {
        rects_.push_back(screen());
        // The hashes are still handed on, so the next frame has something true to compare with.
        now_.swap(before_);
        return rects_;
    }
    // Runs of changed cells along each row, stacked onto the run just above when they line up.
    std::size_t first_of_row_above = 0, first_of_this_row = 0;
    for (int r = 0; r < rows_; ++r) {
        first_of_row_above = first_of_this_row;
        first_of_this_row = rects_.size();
        for (int c = 0; c < columns_;) {
            std::size_t i = std::size_t(r) * columns_ + c;
            // A cell that something has left differs too, as its hash falls back to 0, so the old
            // picture gets painted over.
            if (now_[i] == before_[i]) {
                ++c;
                continue;
            }
            int start = c;
            while (c < columns_ && now_[std::size_t(r) * columns_ + c] != before_[std::size_t(r) * columns_ + c]) ++c;
            pixel_rect run{start * cell, r * cell, std::min(c * cell, width_), std::min((r + 1) * cell, height_)};
            bool stacked = false;
            for (std::size_t k = first_of_row_above; k < first_of_this_row; ++k) {
                auto& above = rects_[k];
                if (above.x1 == run.x1 && above.x2 == run.x2 && above.y2 == run.y1) {
                    above.y2 = run.y2;
                    stacked = true;
                    break;
                }
            }
            if (!stacked) rects_.push_back(run);
        }
    }
    // `now_` holds old hashes after this, which is why begin_frame() must clear it.
    now_.swap(before_);
    if (rects_.empty()) return rects_;

    grow_around_inexact();
    long area = 0;
    for (const auto& r : rects_) area += r.area();
    // The rectangles no longer overlap here, so their areas add up without counting a pixel twice.
    if (rects_.size() > most_rects || double(area) > whole_screen_share * screen().area()) {
        rects_.assign(1, screen());
    }
    return rects_;
}

// Until nothing changes: a rectangle that an inexact call touches takes in the whole call, and
// rectangles that then overlap become one, so that no area is painted twice.
void damage_map::grow_around_inexact() {
    // This ends because rectangles only grow, within the screen, and merging only lowers their
    // number.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& r : rects_)
            for (const auto& b : inexact_)
                if (r.overlaps(b) && !r.holds(b)) {
                    r = bounding(r, b);
                    changed = true;
                }
        std::size_t before = rects_.size();
        merge_overlapping();
        changed = changed || rects_.size() != before;
    }
}

void damage_map::merge_overlapping() {
    for (std::size_t i = 0; i < rects_.size(); ++i)
        for (std::size_t j = i + 1; j < rects_.size();) {
            if (rects_[i].overlaps(rects_[j])) {
                rects_[i] = bounding(rects_[i], rects_[j]);
                rects_.erase(rects_.begin() + std::ptrdiff_t(j));
                j = i + 1;  // the bigger rectangle may now reach ones already passed
            } else {
                ++j;
            }
        }
}

}  // namespace rt::sdl
