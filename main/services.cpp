#include "main/services.hpp"

namespace zv {

std::vector<std::string> service_commands() {
    return {"ads loaded", "ads failed", "services available", "services unavailable", "prompt accept",
            "prompt decline"};
}

void desktop_services::command(const std::string& line) {
    if (line == "ads loaded") quiet_.loaded = true;
    else if (line == "ads failed") quiet_.loaded = false;
    else if (line == "services available") quiet_.is_available = true;
    else if (line == "services unavailable") quiet_.is_available = false;
    (void)headless_;
}

void desktop_services::tick(const rt::input&) {}

}  // namespace zv
