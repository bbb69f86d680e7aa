#pragma once
// After a death: the `ready` banner rests in the middle, slides out as the `go` banner slides
// in, and when `go` has left the level starts again.
#include "runtime/entity.hpp"

namespace zv {

struct banner_path {
    static constexpr double line_y = 256;   // both banners travel along this line
    static constexpr double rest_x = 455;   // the middle of the screen
    static constexpr double enter_x = 1184; // where `go` comes in from
    static constexpr double leave_x = -288; // where both leave to
    static constexpr double slide = 40;     // frames
};

struct ready final : rt::entity, banner_path {
    static constexpr const char* kind_name = "ready";
    static constexpr int rest = 60;  // frames in the middle

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
};

struct go final : rt::entity, banner_path {
    static constexpr const char* kind_name = "go";
    static constexpr int rest = 90;  // frames from its creation to leaving

    void on_create(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
};

}  // namespace zv
