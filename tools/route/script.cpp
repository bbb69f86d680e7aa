/*
 * Converts between pads, one for each frame, and the input script, which holds only key events
 * with their frame numbers. Writing and reading both run an rt::input through the frames, so that
 * held keys need no line of their own. The seed and the end frame travel in comment lines whose
 * prefixes both directions share; changing a prefix makes stored routes unreadable.
 */
#include "tools/route/script.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "runtime/input_script.hpp"

namespace route {

namespace {
constexpr const char* seed_line = "# seed: ";
constexpr const char* end_line = "# the level is left in frame: ";
}  // namespace

std::string write_route(const route_file& r) {
    std::ostringstream o;
    o << "# " << r.scene << ": every coin, and no death, found by zarvio_route playing the game itself\n";
    o << seed_line << r.seed << '\n' << end_line << r.end_frame << '\n';
    // Follows which keys are down. Each event is applied as it is written, so the next pad is
    // compared with the keys as the script has left them.
    rt::input in;
    std::vector<rt::input_event> events;
    // Script frames count from 1, so the pad at index 0 belongs to frame 1.
    std::int64_t f = 1;
    for (const pad& p : r.pads) {
        in.begin_frame();
        events.clear();
        key_events(in, p, events);
        for (const rt::input_event& e : events) {
            in.apply(e);
            o << f << ' ' << rt::format_input_event(e) << '\n';
        }
        ++f;
    }
    return o.str();
}

route_file read_route(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the route " + file.string());
    route_file r;
    // The file's name stands in for the scene when the first line does not give one.
    r.scene = file.stem().string();
    bool has_end = false, first = true;
    for (std::string line; std::getline(in, line); first = false) {
        // The first line names the scene: "# room5: ..."
        if (first && line.rfind("# ", 0) == 0 && line.find(':') != std::string::npos)
            r.scene = line.substr(2, line.find(':') - 2);
        if (line.rfind(seed_line, 0) == 0) r.seed = std::stoull(line.substr(std::string(seed_line).size()));
        if (line.rfind(end_line, 0) == 0) {
            r.end_frame = std::stoll(line.substr(std::string(end_line).size()));
            has_end = true;
        }
    }
    // Without the end frame the number of pads is unknown: the events alone do not tell how long
    // the last keys stay held.
    if (!has_end || r.end_frame < 1) throw std::runtime_error(file.string() + ": no line \"" + end_line + "N\"");
    std::vector<rt::script_event> events = rt::parse_input_script(file);
    // The keys as the harness would hold them, frame by frame.
    rt::input keys;
    std::size_t next = 0;
    // Makes a pad for every frame up to the end, also where no event falls. With an event in frame
    // 3 and the end at 10, frames 4 to 10 still get pads from the held keys.
    for (std::int64_t f = 1; f <= r.end_frame; ++f) {
        keys.begin_frame();
        for (; next < events.size() && events[next].frame <= f; ++next)
            if (events[next].input) keys.apply(*events[next].input);
        // Right wins when both directions are held. Direction is read as held, but the jump as
        // pressed, so a key kept down gives one jump and not one in each frame.
        int dir = keys.key_held(rt::key::right) ? 1 : keys.key_held(rt::key::left) ? -1 : 0;
        r.pads.push_back({dir, keys.key_pressed(rt::key::up)});
    }
    return r;
}

}  // namespace route
