// A desktop player's whole game by the keyboard alone: from the first launch through the
// instructions, the menu and the map into the first level, and from the last level to the
// ending, its reset and out of the game. The levels are crossed by the routes that the level
// tests keep (tests/fixtures/routes), shifted to the frame their scene opens.
#include "tests/game/scenario.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// The route's lines, each frame moved on by `offset`: a route starts with its scene built at
// the end of frame 0, so a scene built at the end of frame F takes offset F. `last` is the frame
// the route says the level is left in (its last input, for a route that does not say).
std::vector<std::string> route(int level, long long offset, long long& last) {
    std::ifstream in(fs::path(ZARVIO_SOURCE_DIR) / "tests" / "fixtures" / "routes" /
                     ("room" + std::to_string(level) + ".txt"));
    std::vector<std::string> out;
    long long left = -1;
    const std::string leaves = "# the level is left in frame: ";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(leaves)) left = std::stoll(line.substr(leaves.size()));
        if (line.empty() || line[0] == '#') continue;
        auto space = line.find(' ');
        last = std::stoll(line.substr(0, space)) + offset;
        out.push_back(std::to_string(last) + line.substr(space));
    }
    if (left >= 0) last = left + offset;
    // Keys the route leaves held are let go once the level is left, as a player's hands would.
    std::map<std::string, bool> down;
    for (const auto& l : out) {
        std::istringstream words(l);
        std::string frame, verb, how, key;
        if (words >> frame >> verb >> how >> key && verb == "key") down[key] = how == "down";
    }
    for (const auto& [key, held] : down)
        if (held) out.push_back(std::to_string(last + 1) + " key up " + key);
    return out;
}

long long scene_frame(const result& r, const std::string& name) {
    return r.first_frame("scene", [&](const json& e) { return e["name"] == name; });
}

std::vector<std::string> scene_names(const result& r) {
    std::vector<std::string> out;
    for (const auto& e : r.events("scene")) out.push_back(e["name"]);
    return out;
}

// The run took nothing but keys: no touch, no pad, nothing that the harness steers.
void expect_keys_only(const fs::path& dir) {
    std::ifstream in(dir / "input.txt");
    for (std::string line; std::getline(in, line);)
        EXPECT_NE(line.find(" key "), std::string::npos) << line;
}

TEST(keyboard_journey, from_the_first_launch_into_the_first_level_and_through_it) {
    auto dir = temp_dir();
    run r(dir);
    // Return through the three instruction screens (built at the end of frames 0, 10, 20, 30),
    // Return on the menu opens the map at the end of 40, whose sign opens room1 120 frames on.
    for (long long f : {10, 20, 30, 40}) r.press(f, "return").release(f + 1, "return");
    constexpr long long room1 = 40 + 120;
    long long last = 0;
    for (const auto& l : route(1, room1, last)) r.input(l);
    // The clear opens the map, the map the second level; Escape leaves it, Escape quits.
    long long room2 = last + 40 + 120 + 40;  // at the latest
    r.press(room2 + 10, "escape").release(room2 + 11, "escape").press(room2 + 20, "escape");
    result res = r.frames(room2 + 100).go();
    ASSERT_EQ(res.status, 0) << res.err;
    expect_keys_only(dir);
    EXPECT_EQ(scene_names(res), (std::vector<std::string>{"room_inicio", "room_instrucciones_1", "room_instrucciones_2",
                                                          "room_instrucciones_3", "room_menu", "room_mapa", "room1",
                                                          "room_mapa", "room2", "room_menu"}));
    EXPECT_EQ(scene_frame(res, "room1"), room1);
    EXPECT_EQ(res.first_frame("estado", [](const json& e) { return e["value"] == "muriendo"; }), -1);
    auto file = read_progress(r.save_dir());
    EXPECT_EQ(file["nivel"], "2");
    EXPECT_NE(file["score"], "0");
    EXPECT_EQ(file["num"], "1");
    auto quits = res.events("service");
    std::erase_if(quits, [](const json& e) { return e["call"] != "quit"; });
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0]["frame"], room2 + 20);
}

TEST(keyboard_journey, from_the_last_level_to_the_ending_its_reset_and_out) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnivel = 46\nscore = 180000\nmusica = 1\nnum = 30\n");
    // The menu opens at once (level 46); Return at 10 opens the map, and the map room46.
    r.press(10, "return").release(11, "return");
    constexpr long long room46 = 10 + 120;
    long long last = 0;
    for (const auto& l : route(46, room46, last)) r.input(l);
    // The goal opens the ending at once; its button takes Return once it is ready.
    long long ready = last + 180 + 10;
    r.press(ready, "space").release(ready + 1, "space");
    // Back on the menu at level 1: right lights the exit, Return takes it.
    r.press(ready + 10, "right").press(ready + 20, "return");
    result res = r.frames(ready + 60).go();
    ASSERT_EQ(res.status, 0) << res.err;
    expect_keys_only(dir);
    EXPECT_EQ(scene_names(res), (std::vector<std::string>{"room_inicio", "room_menu", "room_mapa", "room46",
                                                          "room_final", "room_menu"}));
    EXPECT_EQ(scene_frame(res, "room46"), room46);
    long long ending = scene_frame(res, "room_final");
    EXPECT_GT(ending, room46);
    EXPECT_LE(ending, last + 10);
    EXPECT_EQ(res.events("scene").back()["frame"], ready) << "the reset returns to the menu";
    auto file = read_progress(r.save_dir());
    EXPECT_EQ(file["nivel"], "1");
    EXPECT_EQ(file["score"], "0");
    EXPECT_EQ(res.dump["frame"], ready + 20);  // the exit quits in the frame of the key

    // The next launch teaches the keys again, keyboard first.
    run again(dir);
    result next = again.frames(3).go();
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(scene_names(next).at(1), "room_instrucciones_1");
}

}  // namespace
