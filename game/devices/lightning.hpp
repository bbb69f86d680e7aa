#pragma once
// A jagged, glowing bolt between two points, drawn afresh (and so flickering) at every call.
#include "runtime/canvas.hpp"
#include "runtime/random.hpp"

namespace zv {

struct bolt_style {
    rt::color col1, col2;  // each vertex is a random mix of the two
    rt::color glow;        // centre colour of the glow discs
    double step;           // distance between bolt points, and the discs' radius
    double jitter;         // twice the largest sideways offset of a point
};

// Leaves normal blending set.
void draw_lightning(rt::canvas& cv, rt::random& rng, double x1, double y1, double x2, double y2,
                    const bolt_style& style);

}  // namespace zv
