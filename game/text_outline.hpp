#pragma once
// Text with a dark grey outline: copies of the text around the point, then the text itself.
#include <string_view>

#include "runtime/canvas.hpp"

namespace zv {

inline constexpr rt::color outline_grey{0x33, 0x33, 0x33};

// The top edge of the text is at y; "#" starts a new line; w is the outline's width.
void text_outline_pequena(rt::canvas& cv, double x, double y, int w, std::string_view text, rt::color c,
                          double alpha, rt::halign align);

}  // namespace zv
