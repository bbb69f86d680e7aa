#pragma once
// The run's trace: JSON Lines, one object per event, each with its frame and its event name.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

class trace {
public:
    trace() = default;
    // Writes to `path`; throws std::runtime_error naming it when it cannot be opened.
    void open(const std::string& path);
    // Also hands every event to `listener` (tests watch the trace this way).
    void listen(std::function<void(const nlohmann::json&)> listener) { listener_ = std::move(listener); }
    bool enabled() const { return out_ != nullptr || listener_ != nullptr; }

    void set_frame(std::int64_t f) { frame_ = f < 0 ? 0 : f; }
    // `fields` is an object; frame and event are added in front.
    void event(const char* name, nlohmann::json fields = nlohmann::json::object());
    void flush();

private:
    std::unique_ptr<std::ofstream> out_;
    std::function<void(const nlohmann::json&)> listener_;
    std::int64_t frame_ = 0;
};

}  // namespace rt
