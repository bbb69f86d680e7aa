#pragma once
// Start-up: the creation of the one `vars` entity of the start-up scene. It also holds the
// gamepad scan, and lives on through every scene so that the scan can run whenever a pad is
// plugged in or out.
#include "runtime/entity.hpp"

namespace zv {

struct vars final : rt::entity {
    static constexpr const char* kind_name = "vars";

    void on_create(rt::game& g) override;
    void on_update(rt::game& g) override;
    void on_timer(rt::game& g, int timer) override;
    // The highest connected slot is selected; -1 when none is.
    static void scan_gamepads(rt::game& g);
};

}  // namespace zv
