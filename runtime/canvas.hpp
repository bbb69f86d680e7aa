#pragma once
// What drawing may ask of the screen. The SDL side paints it; the recording canvas keeps the
// list of calls so that tests can see exactly what a frame drew.
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/sprite.hpp"
#include "runtime/types.hpp"

namespace rt {

enum class halign { left, center, right };
enum class blend_mode { normal, add };

struct vertex {
    double x = 0, y = 0;
    color c;
    double alpha = 1;
};

class canvas {
public:
    virtual ~canvas() = default;
    virtual void clear(color c) = 0;
    // The frame `frame` (wrapped into the sprite's count) with its origin at (x, y); negative
    // scales mirror; angle in degrees counter-clockwise; `tint` multiplies the picture.
    virtual void sprite(const sprite_info& s, int frame, double x, double y, double xscale, double yscale,
                        double angle, double alpha, color tint = white) = 0;
    // Font `font1`. The top edge of the first line is at y; "#" starts a new line.
    virtual void text(double x, double y, std::string_view text, color c, double alpha, halign align) = 0;
    virtual void set_blend(blend_mode mode) = 0;
    // Each three consecutive vertices form a triangle.
    virtual void triangle_strip(std::span<const vertex> vertices) = 0;
    // A filled disc shaded from `centre` to `rim`.
    virtual void circle(double x, double y, double radius, color centre, color rim, double alpha = 1) = 0;
    virtual void rect(double x1, double y1, double x2, double y2, color c, double alpha = 1) = 0;
};

// Keeps every call, in order.
class recording_canvas final : public canvas {
public:
    struct clear_call { color c; };
    struct sprite_call { std::string sprite; int frame; double x, y, xscale, yscale, angle, alpha; color tint; };
    struct text_call { double x, y; std::string text; color c; double alpha; halign align; };
    struct blend_call { blend_mode mode; };
    struct strip_call { std::vector<vertex> vertices; blend_mode mode; };
    struct circle_call { double x, y, radius; color centre, rim; double alpha; blend_mode mode; };
    struct rect_call { double x1, y1, x2, y2; color c; double alpha; };
    using call = std::variant<clear_call, sprite_call, text_call, blend_call, strip_call, circle_call, rect_call>;

    void clear(color c) override { calls.push_back(clear_call{c}); }
    void sprite(const sprite_info& s, int frame, double x, double y, double xscale, double yscale, double angle,
                double alpha, color tint) override {
        calls.push_back(sprite_call{s.name, frame, x, y, xscale, yscale, angle, alpha, tint});
    }
    void text(double x, double y, std::string_view t, color c, double alpha, halign align) override {
        calls.push_back(text_call{x, y, std::string(t), c, alpha, align});
    }
    void set_blend(blend_mode mode) override {
        blend = mode;
        calls.push_back(blend_call{mode});
    }
    void triangle_strip(std::span<const vertex> v) override {
        calls.push_back(strip_call{{v.begin(), v.end()}, blend});
    }
    void circle(double x, double y, double r, color centre, color rim, double alpha) override {
        calls.push_back(circle_call{x, y, r, centre, rim, alpha, blend});
    }
    void rect(double x1, double y1, double x2, double y2, color c, double alpha) override {
        calls.push_back(rect_call{x1, y1, x2, y2, c, alpha});
    }

    template <class T> std::vector<T> only() const {
        std::vector<T> out;
        for (const auto& c : calls)
            if (auto* p = std::get_if<T>(&c)) out.push_back(*p);
        return out;
    }

    std::vector<call> calls;
    blend_mode blend = blend_mode::normal;
};

}  // namespace rt
