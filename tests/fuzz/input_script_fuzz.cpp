// Input scripts on any text: parsed, or refused naming the line; what is parsed writes back as
// a script that parses to the same events.
#include "runtime/input_script.hpp"
#include "tests/fuzz/fuzz_file.hpp"

namespace {
const std::vector<std::string> commands{"ads loaded", "ads failed", "services available", "services unavailable",
                                        "prompt accept", "prompt decline"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<rt::script_event> events;
    try {
        events = rt::parse_input_script_text(text, "fuzz.txt", commands);
    } catch (const rt::script_error& e) {
        // rfind from position 0 is a prefix test: the message must begin with the name given to
        // the parser.
        if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) __builtin_trap();
        return 0;
    }
    std::string again;
    // An event without an input is written by its command, so frame 12 with "ads loaded" becomes
    // the line "12 ads loaded".
    for (const auto& e : events)
        again += std::to_string(e.frame) + " " + (e.input ? rt::format_input_event(*e.input) : e.command) + "\n";
    // Outside the try on purpose: a script_error here goes uncaught and ends the run as a failure.
    auto back = rt::parse_input_script_text(again, "again.txt", commands);
    if (back.size() != events.size()) __builtin_trap();
    // Inputs are compared by their text, with a missing one as the empty string, so a lost input
    // shows too.
    for (std::size_t i = 0; i < back.size(); ++i)
        if (back[i].frame != events[i].frame || back[i].command != events[i].command ||
            (back[i].input ? rt::format_input_event(*back[i].input) : "") !=
                (events[i].input ? rt::format_input_event(*events[i].input) : ""))
            __builtin_trap();
    return 0;
}
