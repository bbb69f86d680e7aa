/*
 * Draws grey copies at the whole-pixel offsets up to w, nine for w = 1, then the coloured text
 * over them.
 */
#include "game/text_outline.hpp"

namespace zv {

void text_outline_pequena(rt::canvas& cv, double x, double y, int w, std::string_view text, rt::color c,
                          double alpha, rt::halign align) {
    for (int i = -w; i <= w; ++i)
        for (int j = -w; j <= w; ++j) cv.text(x + i, y + j, text, outline_grey, alpha, align);
    cv.text(x, y, text, c, alpha, align);
}

}  // namespace zv
