#pragma once
// The outside services on this desktop build, and the input-script lines that steer them.
#include <string>
#include <vector>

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

private:
    bool headless_;
    rt::quiet_services quiet_;
};

}  // namespace zv
