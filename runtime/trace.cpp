/*
 * Writes each event as a line of JSON, hands it to a listener, or both, stamped with the current
 * frame.
 */
#include "runtime/trace.hpp"

#include <stdexcept>

namespace rt {

void trace::open(const std::string& path) {
    // Opened apart and kept only on success, so a failed open leaves the earlier stream in use.
    auto f = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*f) throw std::runtime_error("cannot write the trace file " + path);
    out_ = std::move(f);
}

void trace::event(const char* name, nlohmann::json fields) {
    if (!enabled()) return;
    nlohmann::ordered_json line;
    line["frame"] = frame_;
    line["event"] = name;
    for (auto& [k, v] : fields.items()) line[k] = v;
    if (out_) *out_ << line.dump() << '\n';
    if (listener_) listener_(nlohmann::json(line));
}

void trace::flush() {
    if (out_) out_->flush();
}

}  // namespace rt
