#pragma once
// The outside services on this desktop build, and the input-script lines that steer them.
#include <string>
#include <vector>

#include "runtime/canvas.hpp"
#include "runtime/input.hpp"
#include "runtime/services.hpp"

namespace zv {

// The lines an input script may use to steer the services.
std::vector<std::string> service_commands();

class desktop_services final {
public:
    explicit desktop_services(bool headless) : headless_(headless) {}
    rt::services services() { return {&quiet_, &quiet_, &quiet_, &quiet_}; }
    // A script line such as "ads loaded" or "services unavailable".
    void command(const std::string& line);
    // Once a frame, before the simulation: the services see the frame's input (closing an
    // advert, answering a prompt) and run their own clocks.
    void tick(const rt::input& in);
    // While an advert covers the screen the game waits under it.
    bool blocking() const { return false; }
    // Drawn over the game: an advert, a notice.
    void draw_overlay(rt::canvas& cv) const { (void)cv; }

private:
    bool headless_;
    rt::quiet_services quiet_;
};

}  // namespace zv
