/*
 * Drives the game from its first launch to the ending and back to the menu with key events alone,
 * then stores that run as text, reads it back and checks it by replaying. play_whole_game works on
 * one session through a player, which copies the session's key events with their frames into the
 * whole_run; the way through a level comes from find_route and is played after a restore. The
 * writer and the reader share the header labels, so they have to change together. check_whole_game
 * feeds the stored events to a new session with the same seed and compares the scene changes it
 * sees with the header.
 */
#include "tools/route/whole_game.hpp"

#include <array>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "game/flow/level.hpp"
#include "game/flow/progress.hpp"
#include "game/frontend/btn_final.hpp"
#include "runtime/input_script.hpp"

namespace route {

namespace {

using type = rt::input_event::type;

// A screen that has not moved on after this many frames never will: the run is stuck.
constexpr int stuck_after = 600;
// The keys a keyboard player of this game ever holds.
constexpr std::array<rt::key, 4> hands{rt::key::up, rt::key::left, rt::key::right, rt::key::enter};

// The reader matches these labels from the start of a line and parses the number right behind
// them, so a changed label makes scripts written earlier unreadable.
constexpr const char* seed_line = "# seed: ";
constexpr const char* ending_line = "# the ending opens in frame: ";
constexpr const char* menu_line = "# back on the menu in frame: ";
// Written for people: read_whole_game skips this line, as the count follows from the menu's frame.
constexpr const char* frames_line = "# frames from the first launch to the menu: ";

// The whole name has to match, so "room12" is a level while "room_mapa" and "room_final" are not.
bool is_level(const std::string& scene) { return std::regex_match(scene, std::regex("room[0-9]+")); }

// One session played by a keyboard player, every key event kept with its frame.
class player {
public:
    // Both are kept as references, so the session and the run must outlive the player.
    player(session& s, whole_run& r) : s_(s), r_(r) {}

    std::string scene() const { return std::string(s_.world().scene_name()); }
    std::int64_t frame() const { return s_.last_frame(); }

    // A frame with every key let go, as a player's hands are between a level and the next screen.
    void idle() {
        std::vector<rt::input_event> up;
        // Only keys held at this moment get a release; with none held the frame is played with an
        // empty list.
        for (rt::key k : hands)
            if (s_.world().in().key_held(k)) up.push_back({.what = type::key_up, .k = k});
        s_.frame_events(up);
        keep();
    }
    // Plays no frame at all when f is already reached, which is what makes a pace of 1 unusable.
    void idle_until(std::int64_t f) {
        while (frame() < f) idle();
    }
    // Sends the key down and nothing more. The release comes with the next idle(), so an idle
    // frame has to lie between two presses of the same key.
    void press(rt::key k) {
        s_.frame_events({{.what = type::key_down, .k = k}});
        keep();
    }
    void play(const pad& p) {
        s_.frame(p);
        keep();
    }

private:
    // Has to run after each frame and before the next, since it pairs the session's last events
    // with its last frame number. For play() this is where a pad becomes key events that can be
    // written down.
    void keep() {
        for (const rt::input_event& e : s_.last_events()) r_.events.push_back({frame(), e});
    }
    session& s_;
    whole_run& r_;
};

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

whole_game_result play_whole_game(const whole_game_options& o) {
    whole_game_result out;
    whole_run& r = out.run;
    r.seed = o.seed;
    // With a pace of 2 the wait before a press is one idle frame, which lets go of the key. With 1
    // the wait would be idle_until(frame()), no frame at all, and Return would still be down from
    // the last screen.
    if (o.pace < 2) {
        out.failure = "the pace must leave a frame to let go of a key before the next press";
        return out;
    }
    session_options so;
    so.data = o.data;
    so.seed = o.seed;
    so.first_launch = true;
    session s(so);
    player p(s, r);
    // Returns a copy of the result with ok still false; the levels and events recorded up to the
    // failure stay in it.
    auto fail = [&](const std::string& why) {
        out.failure = why + " (frame " + std::to_string(s.last_frame()) + ", in " + p.scene() + ")";
        return out;
    };

    // The instructions and the menu, Return on each once it has been seen.
    for (int screens = 0; p.scene() != "room_mapa"; ++screens) {
        // Screens 0 to 8 may each take one Return, nine in all; a tenth screen that is still not
        // the map ends the run.
        if (screens > 8) return fail("the front end does not lead to the map");
        const std::string on = p.scene();
        // At a pace of 20 this is 19 idle frames, and the press is the 20th.
        p.idle_until(p.frame() + o.pace - 1);
        p.press(rt::key::enter);
        // The scene must change within the very frame of the press; a screen that changed a frame
        // later would count as not taking the key.
        if (p.scene() == on) return fail("the screen " + on + " did not take Return");
    }

    // The loop has no end condition of its own: it is left by the break at the ending or by a
    // failure.
    for (int n = zv::first_level;; ++n) {
        // The map opens the level by itself.
        const std::int64_t map = p.frame();
        while (p.scene() == "room_mapa" && p.frame() - map < stuck_after) p.idle();
        const std::string level = zv::level_scene(n);
        // Catches both a map that timed out and one that opened some other level.
        if (p.scene() != level) return fail("the map did not open " + level);

        auto t0 = std::chrono::steady_clock::now();
        // The opening frame is read before the search, which moves this same session.
        level_span span{level, p.frame(), 0};
        s.set_level(level);
        const zv::saved_game start = s.save();
        // The search works on the session directly and not through the player, so its tries never
        // reach the run's events.
        search_result found = find_route(s, o.search);
        if (!found.ok) return fail(level + ": " + found.failure);
        // The search left the run wherever it last tried; the way found is played from the start.
        s.restore(start);
        for (const pad& pd : found.pads) {
            p.play(pd);
            if (s.dead()) return fail(level + ": the way found dies when played again; the search and the game disagree");
            // Pads left over after the exit would otherwise be played into the next scene and
            // recorded there.
            if (!s.in_level()) break;
        }
        if (s.in_level()) return fail(level + ": the way found does not leave the level");
        span.left = p.frame();
        r.levels.push_back(span);
        if (o.log)
            *o.log << level << ": frames " << span.opened << " to " << span.left << " (" << span.left - span.opened
                   << "), " << found.expansions << " tries, " << std::fixed << std::setprecision(2) << seconds_since(t0)
                   << " s\n";
        // Tested before the map, because the ending is a proper way out of a level and needs no
        // further search.
        if (p.scene() == "room_final") break;
        if (p.scene() != "room_mapa") return fail(level + " led to neither the map nor the ending");
        // Reached only with the map open again; without this the loop would go on to ask for a
        // level after the last.
        if (n == zv::last_level) return fail("the last level did not lead to the ending");
    }

    // The ending's button takes the key once it is ready.
    r.ending = p.frame();
    // Looks the button up anew on each call; a scene that has no such button yet counts as not
    // ready.
    auto ready = [&] {
        const zv::btn_final* b = s.world().first<zv::btn_final>();
        return b && b->preparado == 1;
    };
    while (!ready() && p.frame() - r.ending < stuck_after) p.idle();
    // Asked again because the wait above also ends when stuck_after frames have gone by.
    if (!ready()) return fail("the ending's button never became ready");
    p.idle_until(p.frame() + o.pace - 1);
    p.press(rt::key::enter);
    if (p.scene() != "room_menu") return fail("the ending's button did not lead back to the menu");
    r.menu = p.frame();
    out.ok = true;
    return out;
}

// The header lines start with "#", and below them each event has a line with its frame first. A
// level's line reads like "# room3: opens in frame 120, left in frame 480", the form level_line in
// read_whole_game matches word for word.
std::string write_whole_game(const whole_run& r) {
    std::ostringstream o;
    o << "# The whole game by the keyboard alone, from a first launch (no progress file) to the ending and back on\n"
         "# the menu: every coin of every level and no death, each level found by zarvio_route --whole-game playing\n"
         "# the game itself in the state the run is in (tools/route/whole_game.sh makes it again).\n";
    o << seed_line << r.seed << '\n';
    for (const level_span& l : r.levels)
        o << "# " << l.scene << ": opens in frame " << l.opened << ", left in frame " << l.left << '\n';
    o << ending_line << r.ending << '\n' << menu_line << r.menu << '\n' << frames_line << r.frames() << '\n';
    for (const timed_event& e : r.events) o << e.frame << ' ' << rt::format_input_event(e.e) << '\n';
    return o.str();
}

// Goes through the file twice: here for the header, and then through rt::parse_input_script for
// the events.
whole_run read_whole_game(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the whole game's script " + file.string());
    whole_run r;
    const std::regex level_line("# (room[0-9]+): opens in frame ([0-9]+), left in frame ([0-9]+)");
    auto value = [](const std::string& line, const char* label) { return std::stoll(line.substr(std::string(label).size())); };
    bool seed = false;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(seed_line, 0) == 0) {
            r.seed = static_cast<std::uint64_t>(value(line, seed_line));
            seed = true;
        } else if (line.rfind(ending_line, 0) == 0) {
            r.ending = value(line, ending_line);
        } else if (line.rfind(menu_line, 0) == 0) {
            r.menu = value(line, menu_line);
        } else if (std::regex_match(line, m, level_line)) {
            r.levels.push_back({m[1], std::stoll(m[2]), std::stoll(m[3])});
        }
    }
    // Always throws, so the code after a call can rely on the value being there.
    auto lacks = [&](const std::string& what) { throw std::runtime_error(file.string() + ": the header lacks " + what); };
    if (!seed) lacks("the seed (\"" + std::string(seed_line) + "N\")");
    if (r.levels.empty()) lacks("the levels (\"# roomN: opens in frame A, left in frame B\")");
    // Frames count from 1 and the field starts at 0, so a value below 1 means the line was
    // missing.
    if (r.ending < 1) lacks("the ending (\"" + std::string(ending_line) + "N\")");
    // A missing menu line is caught here as well: menu is then 0, which is not after the ending.
    if (r.menu <= r.ending) lacks("the menu after the ending (\"" + std::string(menu_line) + "N\")");
    for (const rt::script_event& e : rt::parse_input_script(file)) {
        if (!e.input || (e.input->what != type::key_down && e.input->what != type::key_up))
            throw std::runtime_error(file.string() + ": a line for frame " + std::to_string(e.frame) +
                                     " that is no key; the whole game is played by the keyboard alone");
        r.events.push_back({e.frame, *e.input});
    }
    return r;
}

// Replays first and compares afterwards: the loop notes each scene change with its frame, and the
// header is then walked along that list.
whole_game_check check_whole_game(const std::filesystem::path& data, const whole_run& r) {
    whole_game_check out;
    session_options so;
    so.data = data;
    so.seed = r.seed;
    so.first_launch = true;
    so.digest = true;
    session s(so);
    // Each scene with the frame at whose end it opened.
    std::vector<std::pair<std::string, std::int64_t>> scenes{{std::string(s.world().scene_name()), 0}};
    std::size_t next = 0;
    std::vector<rt::input_event> events;
    for (std::int64_t f = 1; f <= r.menu; ++f) {
        events.clear();
        // The events must be in frame order, as next only moves forward. With <= an event for
        // frame 0 goes out in frame 1 instead of blocking those behind it.
        for (; next < r.events.size() && r.events[next].frame <= f; ++next) events.push_back(r.events[next].e);
        s.frame_events(events);
        std::string now(s.world().scene_name());
        // The last noted scene is the one the frame began in, since a change is noted below. A
        // death in the frame that leaves a level therefore still counts against that level.
        if (is_level(scenes.back().first) && s.dead()) {
            out.failure = "the hero dies in " + scenes.back().first + " in frame " + std::to_string(f);
            return out;
        }
        if (now != scenes.back().first) scenes.push_back({now, f});
    }
    // Keys for frames after r.menu were never fed to the session, so next stops short of the end.
    if (next != r.events.size()) {
        out.failure = "keys after the run is back on the menu";
        return out;
    }
    // The levels in the order and frames the header gives; then the ending and the menu.
    std::size_t at = 0;
    // Moves on past the map and other scenes between levels but never past a level, so a level the
    // header does not name fails the comparison. On success at stays on the scene found.
    auto says = [&](const std::string& name, std::int64_t opened) {
        while (at < scenes.size() && !is_level(scenes[at].first) && scenes[at].first != name) ++at;
        return at < scenes.size() && scenes[at].first == name && scenes[at].second == opened;
    };
    for (const level_span& l : r.levels) {
        if (!says(l.scene, l.opened)) {
            out.failure = l.scene + " does not open in frame " + std::to_string(l.opened);
            return out;
        }
        // A level is left in the frame the following scene opens. Moving at there also sets the
        // start for the next search: that scene is the map, or the ending itself after the last
        // level.
        if (++at >= scenes.size() || scenes[at].second != l.left) {
            out.failure = l.scene + " is not left in frame " + std::to_string(l.left);
            return out;
        }
    }
    // The menu has to be the last scene of all, because it also appears among the screens at the
    // start.
    if (!says("room_final", r.ending) || scenes.back() != std::pair<std::string, std::int64_t>{"room_menu", r.menu}) {
        out.failure = "the ending and then the menu do not open in the frames the header gives";
        return out;
    }
    out.ok = true;
    out.digest = s.digest().hex();
    return out;
}

}  // namespace route
