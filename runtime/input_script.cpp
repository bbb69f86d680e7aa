/*
 * Converts between input events and lines of text, so that input can be recorded and replayed.
 * Reading splits each line into words, takes the first as a frame number and the rest as either a
 * known command or an event, and stops at the first mistake with a script_error naming the source
 * and line. Writing goes the other way through format_input_event, whose wording must stay in step
 * with parse_event. The recorder writes lines in call order, and the parser rejects decreasing
 * frames, so events must be recorded in frame order.
 */
#include "runtime/input_script.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <sstream>

namespace rt {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// True only if the whole word is a number: "12a" fails because parsing stops early, as do a
// leading plus sign and a value outside T's range. out may have changed even when this returns
// false.
template <class T> bool number(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Far off the 910 x 512 interface, yet a position every later sum and conversion can take.
constexpr double farthest_touch = 1e6;

bool position(const std::string& s, double& out) {
    // The range test also rejects "nan" and "inf", which from_chars accepts for a double.
    return number(s, out) && out >= -farthest_touch && out <= farthest_touch;
}

// w still has the frame number at index 0 and must hold at least two words. fail has to throw: the
// code after a failed check goes on to index words or read an optional that the check found
// missing.
input_event parse_event(const std::vector<std::string>& w, const std::function<void(const std::string&)>& fail) {
    using t = input_event::type;
    input_event e{};
    const std::string& verb = w[1];
    // n counts the frame number too, so need(4), as for "10 key down a", reports 3 expected words.
    auto need = [&](std::size_t n) {
        if (w.size() != n) fail("expected " + std::to_string(n - 1) + " words after the frame, found " + std::to_string(w.size() - 1));
    };
    if (verb == "key") {
        need(4);
        if (w[2] == "down") e.what = t::key_down;
        else if (w[2] == "up") e.what = t::key_up;
        else fail("key takes down or up, not \"" + w[2] + "\"");
        auto k = key_from_name(w[3]);
        if (!k) fail("unknown key \"" + w[3] + "\"");
        e.k = *k;
    } else if (verb == "touch") {
        // The id is read before the exact count is settled, so the minimum is checked first: up
        // takes 4 words, down and move take 6.
        if (w.size() < 4) fail("touch takes down, move or up and an id");
        if (!number(w[3], e.id)) fail("touch id must be a whole number, not \"" + w[3] + "\"");
        if (w[2] == "up") {
            need(4);
            e.what = t::touch_up;
        } else {
            need(6);
            if (w[2] == "down") e.what = t::touch_down;
            else if (w[2] == "move") e.what = t::touch_move;
            else fail("touch takes down, move or up, not \"" + w[2] + "\"");
            if (!position(w[4], e.x) || !position(w[5], e.y))
                fail("touch coordinates must be numbers from -1000000 to 1000000");
        }
    } else if (verb == "pad") {
        if (w.size() < 4) fail("pad takes connect, disconnect, down or up and a slot");
        if (!number(w[3], e.slot) || e.slot < 0 || e.slot >= pad_slots)
            fail("pad slot must be 0 to " + std::to_string(pad_slots - 1) + ", not \"" + w[3] + "\"");
        if (w[2] == "connect" || w[2] == "disconnect") {
            need(4);
            e.what = w[2] == "connect" ? t::pad_connect : t::pad_disconnect;
        } else if (w[2] == "down" || w[2] == "up") {
            need(5);
            e.what = w[2] == "down" ? t::pad_down : t::pad_up;
            auto b = pad_button_from_name(w[4]);
            if (!b) fail("unknown pad button \"" + w[4] + "\"");
            e.button = *b;
        } else {
            fail("pad takes connect, disconnect, down or up, not \"" + w[2] + "\"");
        }
    } else if (verb == "quit") {
        need(2);
        e.what = t::quit;
    } else {
        fail("unknown verb \"" + verb + "\"");
    }
    return e;
}

}  // namespace

std::vector<script_event> parse_input_script_text(const std::string& text, const std::string& name,
                                                  const std::vector<std::string>& commands) {
    std::vector<script_event> out;
    std::istringstream in(text);
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        // A line left empty once its comment is cut is skipped, but it still counts in lineno.
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw script_error(name + ":" + std::to_string(lineno) + ": " + why);
        };
        script_event ev;
        if (!number(w[0], ev.frame) || ev.frame < 0) fail("a line starts with its frame number, not \"" + w[0] + "\"");
        if (w.size() < 2) fail("a frame number without an event");
        // Rejoining with single spaces lets a command match however its words were spaced in the
        // text. Commands are tried first, so one spelled like an event wins over it.
        std::string rest;
        for (std::size_t i = 1; i < w.size(); ++i) rest += (i > 1 ? " " : "") + w[i];
        if (std::find(commands.begin(), commands.end(), rest) != commands.end()) ev.command = rest;
        else ev.input = parse_event(w, fail);
        // Events may share a frame and then keep their order in the text: 5, 5, 7 passes, 7 then 5
        // fails.
        if (!out.empty() && ev.frame < out.back().frame) fail("frames must not go backwards");
        out.push_back(std::move(ev));
    }
    return out;
}

std::vector<script_event> parse_input_script(const std::filesystem::path& file, const std::vector<std::string>& commands) {
    std::ifstream in(file);
    if (!in) throw script_error(file.string() + ": cannot open the input script");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_input_script_text(ss.str(), file.string(), commands);
}

// The frame number is left to the caller. key::none comes out as "none", which the parser does not
// accept as a key.
std::string format_input_event(const input_event& e) {
    using t = input_event::type;
    // The shortest text that reads back as the same number: a recorded touch replays exactly.
    auto num = [](double v) {
        // The shortest form of a double takes at most 24 characters, so the conversion fits.
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, end);
    };
    switch (e.what) {
    case t::key_down: return "key down " + std::string(key_name(e.k));
    case t::key_up: return "key up " + std::string(key_name(e.k));
    case t::touch_down: return "touch down " + std::to_string(e.id) + " " + num(e.x) + " " + num(e.y);
    case t::touch_move: return "touch move " + std::to_string(e.id) + " " + num(e.x) + " " + num(e.y);
    case t::touch_up: return "touch up " + std::to_string(e.id);
    case t::pad_connect: return "pad connect " + std::to_string(e.slot);
    case t::pad_disconnect: return "pad disconnect " + std::to_string(e.slot);
    case t::pad_down: return "pad down " + std::to_string(e.slot) + " " + std::string(pad_button_name(e.button));
    case t::pad_up: return "pad up " + std::to_string(e.slot) + " " + std::string(pad_button_name(e.button));
    case t::quit: return "quit";
    }
    return "";
}

input_recorder::input_recorder(const std::filesystem::path& file) : out_(file, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the input record " + file.string());
}

void input_recorder::record(std::int64_t frame, const input_event& e) {
    out_ << frame << ' ' << format_input_event(e) << '\n';
    // Flushing each line leaves the events that led up to a crash of the game in the file.
    out_.flush();
}

// The command is written as given. It reads back only if the parser's list of commands holds the
// same text, with single spaces between its words.
void input_recorder::record(std::int64_t frame, const std::string& command) {
    out_ << frame << ' ' << command << '\n';
    out_.flush();
}

}  // namespace rt
