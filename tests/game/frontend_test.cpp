// The front end: the instruction screens, the title menu and its buttons, the sound toggle, the
// gamepad highlight, the eighth-launch rating prompt and the ending screen.
#include "tests/game/scenario.hpp"

#include "game/flow/progress.hpp"

using namespace scenario;

// Everything here is this file's own: names of cases and helpers must not meet another
// file's in the test program.
namespace {

// Scene coordinates in pixels, in the order run::tap takes them after the frame.
struct point {
    double x, y;
};

// The centre of a kind's rectangle in a shipped scene, so the taps follow the scene data.
point shipped_centre(const std::string& scene, const std::string& kind) {
    // The scene is read again on each call. If it can't be opened or parsed, json::parse throws,
    // so the test ends there instead of reaching the "no such kind" failure below.
    std::ifstream in(fs::path(ZARVIO_DATA_DIR) / "scenes" / (scene + ".tmj"));
    json map = json::parse(in);
    // Layers that carry no "objects" key yield an empty array here, so they are passed over rather
    // than raising an error.
    for (const auto& layer : map["layers"])
        for (const auto& o : layer.value("objects", json::array()))
            if (o["type"] == kind) {
                // A tile object stands on its bottom-left corner.
                double top = o["y"].get<double>() - (o.contains("gid") ? o["height"].get<double>() : 0);
                // The first object of the kind wins. A tile object with y 300 and height 100 has
                // its top at 200 and its centre at 250; a plain rectangle with the same numbers
                // has its top at 300 and its centre at 350.
                return {o["x"].get<double>() + o["width"].get<double>() / 2, top + o["height"].get<double>() / 2};
            }
    // ADD_FAILURE marks the test as failed but doesn't leave the function, which must still return
    // a value; the point outside the scene lets the caller run on to its end.
    ADD_FAILURE() << "no " << kind << " in " << scene;
    return {-1, -1};
}

// Taps where the shipped scene places the button, not where the game may have moved it since. The
// iOS cases rely on this: their buttons are shifted far off the scene, and the tap lands on the
// spot they left. The run is returned so that calls can be chained.
run& tap_on(run& r, long long frame, const std::string& kind, const std::string& scene = "room_menu") {
    point p = shipped_centre(scene, kind);
    return r.tap(frame, p.x, p.y);
}

// Frames of the events of one type whose field holds the given value, in the order they were
// recorded. One entry is kept per event, so two clicks in one frame give that frame twice, as in
// {5, 5}. The contains check comes first because reading an absent key of a const json object is
// undefined.
std::vector<long long> frames_of(const result& r, const std::string& event, const std::string& key,
                                 const std::string& value) {
    std::vector<long long> out;
    for (const auto& e : r.events(event))
        if (e.contains(key) && e[key] == value) out.push_back(e["frame"]);
    return out;
}

// Music starts are "sound" events too; choosing by name keeps snd_bg out of the count.
std::vector<long long> clicks(const result& r) { return frames_of(r, "sound", "name", "snd_click"); }

// The frames in which the game made the given service call, such as "quit" or "open_link"; an
// empty list means it made none.
std::vector<long long> calls(const result& r, const std::string& call) { return frames_of(r, "service", "call", call); }

// Every scene start after start-up, as (frame, name).
std::vector<std::pair<long long, std::string>> scenes(const result& r) {
    // room_inicio is left out, so the first pair is the scene the player first sees, at frame 0
    // when nothing delays it.
    std::vector<std::pair<long long, std::string>> out;
    for (const auto& e : r.events("scene"))
        if (e["name"] != "room_inicio") out.emplace_back(e["frame"], e["name"]);
    return out;
}

// Looks the kind up in the dump taken when the run ends, so what it shows is the final state, not
// that of an earlier frame. A missing kind fails the test without stopping it.
const json& entity_of(const result& r, const std::string& kind) {
    const json* e = r.entity(kind);
    if (!e) {
        ADD_FAILURE() << "no " << kind << " in the dump";
        // Static because the function returns a reference, which would dangle if it named an
        // ordinary local.
        static const json none = json::object();
        return none;
    }
    return *e;
}

// Sound off: the pad's clicks sound all the same.
const std::string level_two_silent = "[dummy]\nnivel = 2\nscore = 3000\nmusica = 0\nnum = 2\n";

// ---- instructions

TEST(instructions, taps_lead_through_three_screens_to_the_menu_and_click_whatever_the_sound) {
    // Both settings must give the same scenes and the same clicks: on these screens the click
    // doesn't depend on musica.
    for (std::string musica : {"1", "0"}) {
        run r(temp_dir() / musica);
        // A stored level of 1 opens the instructions at launch; the menu tests below store a
        // higher level and start at room_menu instead.
        r.progress("[dummy]\nnivel = 1\nmusica = " + musica + "\n").frames(20);
        // The middle and two places near opposite corners, since the whole screen takes the tap
        // and there is no button to hit.
        r.tap(5, 455, 256).tap(10, 20, 20).tap(15, 900, 500);
        result res = r.go();
        ASSERT_EQ(res.status, 0) << res.err;
        using s = std::pair<long long, std::string>;
        // The scene changes in the very frame of the tap, and the third screen leads to the menu
        // rather than to a fourth picture.
        EXPECT_EQ(scenes(res), (std::vector<s>{{0, "room_instrucciones_1"}, {5, "room_instrucciones_2"},
                                               {10, "room_instrucciones_3"}, {15, "room_menu"}}))
            << "musica " << musica;
        EXPECT_EQ(clicks(res), (std::vector<long long>{5, 10, 15})) << "musica " << musica;
    }
}

// A phone teaches the touch pads first and is tapped on; a desktop teaches the keys first, and
// its pictures say Enter.
TEST(instructions, each_screen_shows_its_own_picture_for_the_platform) {
    // Keyed by the platform name given to the run; the picture for screen n is at index n - 1.
    const std::map<std::string, std::vector<std::string>> pictures{
        {"android", {"spr_instrucciones_1", "spr_instrucciones_2", "spr_instrucciones_3"}},
        {"ios", {"spr_instrucciones_1", "spr_instrucciones_2", "spr_instrucciones_3"}},
        {"other", {"spr_instrucciones_pc_1", "spr_instrucciones_pc_2", "spr_instrucciones_pc_3"}}};
    for (const auto& [platform, sprites] : pictures)
        for (int n = 1; n <= 3; ++n) {
            // A directory for each platform and screen, such as "ios2", so that no run finds
            // progress stored by another.
            run r(temp_dir() / (platform + std::to_string(n)));
            result res = r.platform(platform).scene("room_instrucciones_" + std::to_string(n)).frames(5).go();
            ASSERT_EQ(res.status, 0) << res.err;
            const json& e = entity_of(res, "instrucciones");
            EXPECT_EQ(e["sprite"], sprites[n - 1]) << platform << " " << n;
            EXPECT_EQ(e["vars"]["pantalla"], n);
            // With the animation speed at 0 the picture stays on the frame it was given.
            EXPECT_EQ(e["image_speed"], 0);
        }
}

// One input script for the instruction screens. A line reads as frame, device, action and its
// arguments: "5 pad down 0 a" presses button a of pad 0 in frame 5.
struct pad_step_case {
    std::string name;
    std::vector<std::string> lines;
    std::vector<long long> steps;  // frames of the switches to the next screen
};
// GoogleTest finds this function through the type of its argument and prints the case's name in
// failure messages instead of its raw bytes. It must stay in the same namespace as the struct.
void PrintTo(const pad_step_case& c, std::ostream* os) { *os << c.name; }

// Shared by two suites, one for pad buttons and one for keys, so both are held to the same rule.
class instructions_pad : public ::testing::TestWithParam<pad_step_case> {};

// No progress is stored, so the run begins as a first launch on room_instrucciones_1. The frames
// of the later scenes are collected and compared with the script's expected steps.
TEST_P(instructions_pad, a_or_b_of_the_selected_pad_moves_on) {
    const auto& c = GetParam();
    run r(temp_dir());
    r.frames(20);
    for (const auto& l : c.lines) r.input(l);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    std::vector<long long> steps;
    // The opening screen is skipped because it is where the run starts, not a step made by the
    // input.
    for (auto& [frame, name] : scenes(res))
        if (name != "room_instrucciones_1") steps.push_back(frame);
    EXPECT_EQ(steps, c.steps);
    // The same list serves for scenes and clicks: a step clicks once, and a press that does
    // nothing makes no sound.
    EXPECT_EQ(clicks(res), c.steps);
}

// A pad counts once it is connected: pad 2, plugged in at frame 3, works at 7, while the same
// presses without a connect line do nothing. In the held case the button goes down at 5 and isn't
// released before the run ends at frame 19, yet one step is made. The last argument turns the case
// name into the test name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    buttons, instructions_pad,
    ::testing::Values(pad_step_case{"a_then_b",
                                    {"0 pad connect 0", "5 pad down 0 a", "6 pad up 0 a", "9 pad down 0 b"},
                                    {5, 9}},
                      pad_step_case{"pad_plugged_in_later", {"3 pad connect 2", "7 pad down 2 a"}, {7}},
                      pad_step_case{"other_buttons_do_nothing",
                                    {"0 pad connect 0", "5 pad down 0 x", "6 pad down 0 dpright", "7 pad down 0 start"},
                                    {}},
                      pad_step_case{"no_pad_selected", {"5 pad down 0 a", "9 pad down 0 b"}, {}},
                      pad_step_case{"a_held_moves_on_once", {"0 pad connect 0", "5 pad down 0 a"}, {5}}),
    [](const auto& info) { return info.param.name; });

// The keys follow the rules of the buttons, held keys included. A key and a button pressed in the
// same frame count as one press, giving one step and one click at 5.
INSTANTIATE_TEST_SUITE_P(
    keys, instructions_pad,
    ::testing::Values(pad_step_case{"return_then_space", {"5 key down return", "6 key up return", "9 key down space"},
                                    {5, 9}},
                      pad_step_case{"keypad_enter", {"5 key down enter"}, {5}},
                      pad_step_case{"return_held_moves_on_once", {"5 key down return"}, {5}},
                      pad_step_case{"a_key_and_a_button_in_one_frame_are_one_step",
                                    {"0 pad connect 0", "5 pad down 0 a", "5 key down space"}, {5}},
                      pad_step_case{"escape_and_other_keys_do_nothing",
                                    {"4 key down escape", "5 key down up", "6 key down right", "7 key down backspace",
                                     "8 key down a"},
                                    {}}),
    [](const auto& info) { return info.param.name; });

// A tap and a press are handled apart, unlike a key and a button: both click, so frame 5 appears
// twice, yet the scene moves on by one screen and not by two.
TEST(instructions, a_tap_and_a_press_in_one_frame_click_twice_and_step_once) {
    run r(temp_dir());
    r.frames(12).input("0 pad connect 0").input("5 pad down 0 a").tap(5, 455, 256);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(clicks(res), (std::vector<long long>{5, 5}));
    using s = std::pair<long long, std::string>;
    // A second step taken in frame 5 would show here as room_instrucciones_3.
    EXPECT_EQ(scenes(res), (std::vector<s>{{0, "room_instrucciones_1"}, {5, "room_instrucciones_2"}}));
}

// ---- the menu as it opens

struct menu_case {
    std::string name;
    std::string platform;
    // The stored level, which decides whether the rate button is shown; 19 and 20 stand on either
    // side of the threshold.
    int nivel;
    // Whether a pad is connected in frame 0, early enough for the menu to open with it.
    bool pad;
    // The image_index expected of the two buttons: 1 is the highlighted picture, 0 the plain one.
    int play_frame, exit_frame;
    // The visible flag expected of each button. btn_play and btn_rateus have no field here because
    // they are shown in each of the cases.
    bool rate_shown, exit_shown, share_shown, sonido_shown;
    double offstage;  // y of exit, rate and share when hidden off the scene; 0 when they stay put
};
void PrintTo(const menu_case& c, std::ostream* os) { *os << c.name; }

class menu_opening : public ::testing::TestWithParam<menu_case> {};

// Opens the menu under one mix of platform, level and pad, then reads the buttons from the final
// dump. Hidden and moved away are checked apart, since a button may be hidden and still stand in
// its place.
TEST_P(menu_opening, shows_its_buttons_by_platform_level_and_pad) {
    const auto& c = GetParam();
    run r(temp_dir());
    // A stored count of 2 becomes 3 at start-up, well short of the eighth launch, so no rating
    // prompt comes into the picture.
    r.progress("[dummy]\nnivel = " + std::to_string(c.nivel) + "\nnum = 2\n").platform(c.platform).frames(5);
    if (c.pad) r.input("0 pad connect 1");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.dump["scene"], "room_menu");
    EXPECT_EQ(entity_of(res, "btn_play")["image_index"], c.play_frame);
    EXPECT_EQ(entity_of(res, "btn_exit")["image_index"], c.exit_frame);
    // The pictures are states, plain or highlighted, so they must not play as an animation.
    for (const char* k : {"btn_play", "btn_exit"}) EXPECT_EQ(entity_of(res, k)["image_speed"], 0) << k;
    EXPECT_EQ(entity_of(res, "btn_play")["visible"], true);
    EXPECT_EQ(entity_of(res, "btn_rate")["visible"], c.rate_shown);
    EXPECT_EQ(entity_of(res, "btn_exit")["visible"], c.exit_shown);
    EXPECT_EQ(entity_of(res, "btn_share")["visible"], c.share_shown);
    EXPECT_EQ(entity_of(res, "btn_rateus")["visible"], true);
    EXPECT_EQ(entity_of(res, "btn_sonido")["visible"], c.sonido_shown);
    for (const char* k : {"btn_exit", "btn_rate", "btn_share"}) {
        double placed = shipped_centre("room_menu", k).y;
        // The entity's y is compared directly with the centre of its rectangle in the scene. On
        // iOS the three buttons share one y, -10000; elsewhere they keep their own, even when the
        // rate button is hidden.
        EXPECT_EQ(entity_of(res, k)["y"].get<double>(), c.offstage != 0 ? c.offstage : placed) << k;
    }
    // Play alone takes the middle when there is no exit beside it.
    double play_x = c.exit_shown ? shipped_centre("room_menu", "btn_play").x : 455;
    // On iOS, where the exit button is gone, play is expected at 455, half the 910-pixel width;
    // otherwise at its place in the scene.
    EXPECT_EQ(entity_of(res, "btn_play")["x"].get<double>(), play_x);
}

// A pad hides the rate button even at level 20 and hides the sound toggle too, while play opens
// highlighted. iOS hides exit, rate and share whatever the level, and there a pad changes the play
// picture and the toggle alone.
INSTANTIATE_TEST_SUITE_P(
    cases, menu_opening,
    ::testing::Values(menu_case{"below_level_20", "other", 19, false, 0, 0, false, true, true, true, 0},
                      menu_case{"from_level_20", "other", 20, false, 0, 0, true, true, true, true, 0},
                      menu_case{"android", "android", 33, false, 0, 0, true, true, true, true, 0},
                      menu_case{"with_a_pad", "other", 20, true, 1, 0, false, true, true, false, 0},
                      menu_case{"ios", "ios", 25, false, 0, 0, false, false, false, true, -10000},
                      menu_case{"ios_with_a_pad", "ios", 25, true, 1, 0, false, false, false, false, -10000}),
    [](const auto& info) { return info.param.name; });

// ---- the eighth launch

struct rating_case {
    std::string name;
    // The prompt belongs to Android; the same count on the other platforms must bring nothing.
    std::string platform;
    int num_before;  // the launch counter stored before this launch
    bool asks;
};
void PrintTo(const rating_case& c, std::ostream* os) { *os << c.name; }

// Its name is shared with the plain test below on purpose only as far as words go: GoogleTest puts
// the instantiated cases under the prefix "cases/", which keeps the two suites apart.
class eighth_launch : public ::testing::TestWithParam<rating_case> {};

TEST_P(eighth_launch, asks_for_a_rating_30_frames_after_the_play_button_appears) {
    const auto& c = GetParam();
    run r(temp_dir());
    // Start-up adds one to the stored count, so 7 here makes this the eighth launch. Sixty frames
    // leave 30 beyond the expected one, enough to catch a prompt that repeats on each frame.
    r.progress("[dummy]\nnivel = 2\nnum = " + std::to_string(c.num_before) + "\n").platform(c.platform).frames(60);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    // The menu, and with it the play button, must begin at frame 0, or the frame number below
    // would not measure the delay.
    ASSERT_EQ(res.first_frame("scene", [](const json& e) { return e["name"] == "room_menu"; }), 0);
    auto prompts = res.events("service");
    // Other service calls are dropped, so the size check counts prompts alone.
    std::erase_if(prompts, [](const json& e) { return e["call"] != "rating_prompt"; });
    if (!c.asks) {
        EXPECT_TRUE(prompts.empty());
        return;
    }
    ASSERT_EQ(prompts.size(), 1u);
    // Thirty frames after the menu opened at frame 0.
    EXPECT_EQ(prompts[0]["frame"], 30);
    EXPECT_EQ(prompts[0]["message"], "Thanks for playing Zarvio! Do you want to rate me?");
    EXPECT_EQ(prompts[0]["accept"], "Okay!");
    EXPECT_EQ(prompts[0]["decline"], "Not Today!");
    EXPECT_EQ(prompts[0]["link"], "https://zarvio.example/store");
}

// The counts 6, 7 and 8 become launches 7, 8 and 9, so the prompt is shown to come on the eighth
// exactly, neither from it on nor up to it.
INSTANTIATE_TEST_SUITE_P(cases, eighth_launch,
                         ::testing::Values(rating_case{"android_eighth", "android", 7, true},
                                           rating_case{"android_seventh", "android", 6, false},
                                           rating_case{"android_ninth", "android", 8, false},
                                           rating_case{"ios_eighth", "ios", 7, false},
                                           rating_case{"other_eighth", "other", 7, false}),
                         [](const auto& info) { return info.param.name; });

// The count stays at 8 for the whole run, so what decides is the life of each play button: it asks
// once it has lived 30 frames.
TEST(eighth_launch, every_new_play_button_asks_again_unless_it_is_gone_within_30_frames) {
    auto dir = temp_dir();
    fixture_map level;
    level.at("init_level", 0, 0).at("vk_back", 0, 0);
    run r(dir);
    // The run starts in room2 rather than on the menu, so the first play button is the one made by
    // going Back at frame 5.
    r.progress("[dummy]\nnivel = 2\nnum = 7\n").platform("android").scene_file(level.write(dir, "room2")).frames(260);
    // Back to the menu at 5; play at 20, before its prompt; the map opens room2 at 140; Back
    // again at 150, and this menu's play button is left alone.
    r.press(5, "backspace").release(6, "backspace");
    // The button made at 5 would ask at 35, but this tap leaves the menu at 20, 15 frames after it
    // appeared.
    tap_on(r, 20, "btn_play");
    r.press(150, "backspace").release(151, "backspace");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    using s = std::pair<long long, std::string>;
    EXPECT_EQ(scenes(res), (std::vector<s>{{0, "room2"}, {5, "room_menu"}, {20, "room_mapa"}, {140, "room2"},
                                           {150, "room_menu"}}));
    // The menu of frame 150 stays open, so its button asks at 150 + 30 = 180. A prompt left over
    // from the first menu would show as 35.
    EXPECT_EQ(calls(res, "rating_prompt"), (std::vector<long long>{180}));
}

// ---- buttons

struct button_case {
    std::string name;
    std::string button;
    // Kept as text because it is pasted straight into the progress file.
    std::string musica;
    int nivel;
    // Whether the tap clicks. With the sound off, play falls silent while exit, rate and share
    // still click; btn_rateus makes no click even with it on.
    bool clicks;
    std::string call;   // the service call the tap makes, or ""
    std::string scene;  // the scene it leads to, or ""
};
void PrintTo(const button_case& c, std::ostream* os) { *os << c.name; }

class menu_button : public ::testing::TestWithParam<button_case> {};

// Taps one button at frame 10 and checks three results apart: the click, the service call and the
// scene the run ends in.
TEST_P(menu_button, tap_does_its_part_and_clicks_as_designed) {
    const auto& c = GetParam();
    run r(temp_dir());
    // The run stops at frame 29, while the map is still open: it takes 120 frames to lead on to a
    // level, so a tap on play ends in room_mapa.
    r.progress("[dummy]\nnivel = " + std::to_string(c.nivel) + "\nmusica = " + c.musica + "\nnum = 2\n").frames(30);
    tap_on(r, 10, c.button);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(clicks(res), c.clicks ? std::vector<long long>{10} : std::vector<long long>{});
    if (c.call.empty()) {
        // These are the calls the other buttons make. Copying to the clipboard isn't among them,
        // because share does that on a desktop and has its own test below.
        for (const char* call : {"rating_prompt", "open_link", "quit"}) EXPECT_TRUE(calls(res, call).empty()) << call;
    } else {
        EXPECT_EQ(calls(res, c.call), (std::vector<long long>{10}));
    }
    // An empty scene means that the tap leaves the menu open.
    std::string after = c.scene.empty() ? "room_menu" : c.scene;
    EXPECT_EQ(res.dump["scene"], after);
    if (c.call == "quit") {
        EXPECT_EQ(res.dump["frame"], 10);  // the run ends with the frame of the tap
    }
}

// The hidden rate button keeps its place in the scene at level 19, so the tap does land on it:
// being invisible is what makes it deaf, not being elsewhere.
INSTANTIATE_TEST_SUITE_P(
    taps, menu_button,
    ::testing::Values(button_case{"play", "btn_play", "1", 2, true, "", "room_mapa"},
                      button_case{"play_silent_with_sound_off", "btn_play", "0", 2, false, "", "room_mapa"},
                      button_case{"exit", "btn_exit", "1", 2, true, "quit", ""},
                      button_case{"exit_with_sound_off", "btn_exit", "0", 2, true, "quit", ""},
                      button_case{"rate", "btn_rate", "1", 20, true, "rating_prompt", ""},
                      button_case{"rate_with_sound_off", "btn_rate", "0", 20, true, "rating_prompt", ""},
                      button_case{"hidden_rate_answers_no_tap", "btn_rate", "1", 19, false, "", ""},
                      button_case{"share", "btn_share", "1", 2, true, "", ""},
                      button_case{"share_with_sound_off", "btn_share", "0", 2, true, "", ""},
                      button_case{"rateus_is_silent", "btn_rateus", "1", 2, false, "open_link", ""}),
    [](const auto& info) { return info.param.name; });

// A phone opens the game's page in its store app; a desktop, which has none, the store's web page.
TEST(menu_button, rateus_opens_the_store_app_on_a_phone_and_the_store_page_on_a_desktop) {
    for (std::string platform : {"android", "other"}) {
        run r(temp_dir() / platform);
        // Level 20 is needed for the rate button to be shown and to take the tap at frame 10.
        r.progress("[dummy]\nnivel = 20\n").platform(platform).frames(30);
        tap_on(r, 5, "btn_rateus");
        tap_on(r, 10, "btn_rate");
        result res = r.go();
        ASSERT_EQ(res.status, 0) << res.err;
        auto services = res.events("service");
        // Both kinds of call stay in one list in the order they were made, so index 0 is the link
        // opened at 5 and index 1 the prompt of frame 10.
        std::erase_if(services, [](const json& e) { return e["call"] != "open_link" && e["call"] != "rating_prompt"; });
        ASSERT_EQ(services.size(), 2u);
        EXPECT_EQ(services[0]["url"], platform == "other" ? "https://zarvio.example/store"
                                                          : "market://details?id=example.zarvio")
            << platform;
        // The prompt's link is the web page on both platforms; only btn_rateus changes its address
        // with the platform.
        EXPECT_EQ(services[1]["link"], "https://zarvio.example/store");
        // The service call records what the game asked for, this event that the link was in fact
        // opened. It must appear once, on the phone as on the desktop.
        EXPECT_EQ(frames_of(res, "desktop", "what", "url_opened"), (std::vector<long long>{5})) << platform;
    }
    // On iOS the rate-us button opens the store app's page as well.
    run r(temp_dir() / "ios");
    r.progress("[dummy]\nnivel = 20\n").platform("ios").frames(10);
    // The rate button is not tapped here, as iOS hides it, so one link is the whole of what should
    // be recorded.
    tap_on(r, 5, "btn_rateus");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto links = res.events("service");
    std::erase_if(links, [](const json& e) { return e["call"] != "open_link"; });
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["url"], "market://details?id=example.zarvio");
}

// Share on a desktop copies the store page's link to the clipboard, with a notice; on a phone it
// only clicks.
TEST(menu_button, share_copies_the_link_on_a_desktop_and_only_clicks_on_a_phone) {
    for (std::string platform : {"android", "other"}) {
        run r(temp_dir() / platform);
        // With the sound off, the click expected at frame 8 shows as well that share ignores the
        // setting.
        r.progress("[dummy]\nnivel = 2\nmusica = 0\n").platform(platform).frames(20);
        tap_on(r, 8, "btn_share");
        result res = r.go();
        ASSERT_EQ(res.status, 0) << res.err;
        EXPECT_EQ(clicks(res), (std::vector<long long>{8})) << platform;
        auto copies = res.events("desktop");
        // Of the desktop events, only those that changed the clipboard are kept. They confirm the
        // effect, where the copy_to_clipboard call confirms the request.
        std::erase_if(copies, [](const json& e) { return e["what"] != "clipboard"; });
        if (platform == "other") {
            EXPECT_EQ(calls(res, "copy_to_clipboard"), (std::vector<long long>{8}));
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0]["text"], "https://zarvio.example/store");
            EXPECT_EQ(copies[0]["frame"], 8);
        } else {
            EXPECT_TRUE(calls(res, "copy_to_clipboard").empty());
            EXPECT_TRUE(copies.empty());
        }
        EXPECT_EQ(res.dump["scene"], "room_menu");
    }
}

// The taps go to the places the shipped scene gives these buttons, which the iOS menu has left
// empty.
TEST(menu_button, ios_buttons_hidden_off_the_scene_answer_no_tap) {
    run r(temp_dir());
    r.progress("[dummy]\nnivel = 30\n").platform("ios").frames(30);
    tap_on(r, 5, "btn_exit");
    tap_on(r, 10, "btn_rate");
    tap_on(r, 15, "btn_share");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_TRUE(clicks(res).empty());
    EXPECT_TRUE(calls(res, "quit").empty());
    EXPECT_TRUE(calls(res, "rating_prompt").empty());
    // Thirty frames are numbered 0 to 29, so ending at 29 means the run went its full length and
    // nothing quit it.
    EXPECT_EQ(res.dump["frame"], 29);
}

// ---- sound toggle

TEST(sound_toggle, writes_only_musica_and_switches_the_music_at_once) {
    run r(temp_dir());
    // The level, score and md5 are there to be kept: a toggle that rewrote the whole file from its
    // own state would lose or change them.
    r.progress("[dummy]\nnivel = 4\nscore = 7000\nmusica = 1\nnum = 3\nmd5 = kept\n").frames(30);
    tap_on(r, 5, "btn_sonido");
    tap_on(r, 12, "btn_sonido");
    tap_on(r, 20, "btn_sonido");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    auto files = res.events("file");
    ASSERT_EQ(files.size(), 4u);  // start-up, then one a tap
    std::vector<std::string> stored;
    // Begins at 1 to pass over the write made at start-up; the three that follow belong to the
    // taps at 5, 12 and 20.
    for (std::size_t i = 1; i < files.size(); ++i) {
        stored.push_back(files[i]["keys"]["musica"]);
        EXPECT_EQ(files[i]["keys"]["nivel"], "4");
        EXPECT_EQ(files[i]["keys"]["score"], "7000");
        // The stored 3 plus the one that start-up adds. Toggling adds nothing more, so the count
        // stays the same in the three writes.
        EXPECT_EQ(files[i]["keys"]["num"], "4");
        EXPECT_EQ(files[i]["keys"]["md5"], "kept");
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"0", "1", "0"}));
    // The first and third taps turn the sound off; the second turns it on and is found among the
    // starts below.
    EXPECT_EQ(frames_of(res, "sound_stop", "name", "snd_bg"), (std::vector<long long>{5, 20}));
    auto starts = res.events("sound");
    // The list covers the whole run, so it shows too that no music was started on the menu before
    // the tap at 12.
    ASSERT_EQ(starts.size(), 1u);  // the toggle itself never clicks
    EXPECT_EQ(starts[0]["frame"], 12);
    EXPECT_EQ(starts[0]["name"], "snd_bg");
    EXPECT_EQ(starts[0]["loop"], true);
    EXPECT_EQ(res.dump["globals"]["musica"], 0);
    // Picture 1 stands for sound off, which is where three toggles from "on" end.
    EXPECT_EQ(entity_of(res, "btn_sonido")["image_index"], 1);
}

TEST(sound_toggle, shows_the_stored_setting_and_stops_the_music_in_a_level) {
    auto dir = temp_dir();
    fixture_map level;
    level.at("init_level", 0, 0);
    run r(dir);
    r.progress("[dummy]\nnivel = 3\nmusica = 1\n").scene_file(level.write(dir, "room3")).frames(20);
    // The centre of that square is (15 + 24, 10 + 24) = (39, 34).
    r.tap(8, 39, 34);  // the toggle every level makes at (15, 10), 48 pixels square
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(frames_of(res, "sound_stop", "name", "snd_bg"), (std::vector<long long>{8}));
    // Read back from the saved file, so the setting is known to have been stored and not merely
    // changed in memory.
    EXPECT_EQ(read_progress(r.save_dir())["musica"], "0");
    const json& toggle = entity_of(res, "btn_sonido");
    EXPECT_EQ(toggle["image_index"], 1);
    EXPECT_EQ(toggle["image_speed"], 0);
}

// ---- gamepad highlight

struct highlight_case {
    std::string name;
    std::string platform;
    // Input lines in the same form as for the instruction screens.
    std::vector<std::string> lines;
    // Frames of the clicks from first to last, including the one made by pressing the highlighted
    // button; a frame stands twice when two moves fall in it.
    std::vector<long long> clicks;
    int play_frame, exit_frame;  // at the end, when the run goes on
    std::string outcome;         // "quit", "room_mapa" or "room_menu"
};
void PrintTo(const highlight_case& c, std::ostream* os) { *os << c.name; }

class menu_highlight : public ::testing::TestWithParam<highlight_case> {};

// Runs one script on the menu with the sound off. How the run ended decides what is compared after
// the clicks: an early stop, another scene, or the highlight left on the menu.
TEST_P(menu_highlight, moves_with_the_d_pad_and_acts_on_a_or_b) {
    const auto& c = GetParam();
    run r(temp_dir());
    r.progress(level_two_silent).platform(c.platform).frames(30);
    for (const auto& l : c.lines) r.input(l);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(clicks(res), c.clicks);
    if (c.outcome == "quit") {
        EXPECT_FALSE(calls(res, "quit").empty());
        // A full run ends at frame 29, so a lower number shows that quitting really stopped the
        // game.
        EXPECT_LT(res.dump["frame"].get<long long>(), 29);
        return;
    }
    EXPECT_TRUE(calls(res, "quit").empty());
    EXPECT_EQ(res.dump["scene"], c.outcome);
    // The button pictures are compared only when the run ends on the menu. In the cases that quit
    // or go to the map, play_frame and exit_frame are not read.
    if (c.outcome == "room_menu") {
        EXPECT_EQ(entity_of(res, "btn_play")["image_index"], c.play_frame);
        EXPECT_EQ(entity_of(res, "btn_exit")["image_index"], c.exit_frame);
    }
}

// A pad present from frame 0 lights play at once, so A alone plays; right moves the light to exit,
// where A or B quits. A pad plugged in at 3 lights nothing: its A at 6 is ignored, and left at 8
// brings the light to play with a click. Left and right in one frame make two clicks and end on
// play. On iOS, right at 5 has nowhere to go and makes no click, so the A at 8 gives the only one.
INSTANTIATE_TEST_SUITE_P(
    cases, menu_highlight,
    ::testing::Values(
        highlight_case{"right_then_a_quits", "other", {"0 pad connect 0", "5 pad down 0 dpright", "8 pad down 0 a"},
                       {5, 8}, 0, 1, "quit"},
        highlight_case{"right_then_b_quits", "other", {"0 pad connect 0", "5 pad down 0 dpright", "8 pad down 0 b"},
                       {5, 8}, 0, 1, "quit"},
        highlight_case{"right_then_left_then_a_plays", "other",
                       {"0 pad connect 0", "5 pad down 0 dpright", "7 pad down 0 dpleft", "9 pad down 0 a"},
                       {5, 7, 9}, 1, 0, "room_mapa"},
        highlight_case{"left_and_right_in_one_frame_leave_play_highlighted", "other",
                       {"0 pad connect 0", "5 pad down 0 dpleft", "5 pad down 0 dpright"}, {5, 5}, 1, 0, "room_menu"},
        highlight_case{"a_plays", "other", {"0 pad connect 0", "6 pad down 0 a"}, {6}, 1, 0,
                       "room_mapa"},
        highlight_case{"right_only_moves_the_highlight", "other", {"0 pad connect 0", "5 pad down 0 dpright"}, {5}, 0,
                       1, "room_menu"},
        highlight_case{"no_pad_selected_does_nothing", "other",
                       {"5 pad down 0 dpright", "7 pad down 0 a", "9 pad down 0 b"}, {}, 0, 0, "room_menu"},
        highlight_case{"pad_plugged_in_under_the_menu_highlights_nothing_until_moved", "other",
                       {"3 pad connect 0", "6 pad down 0 a", "8 pad down 0 dpleft"}, {8}, 1, 0, "room_menu"},
        // iOS hides the exit button because an app there must not quit itself; the pad must
        // not find it either.
        highlight_case{"ios_right_keeps_play_highlighted", "ios",
                       {"0 pad connect 0", "5 pad down 0 dpright", "8 pad down 0 a"}, {8}, 1, 0, "room_mapa"}),
    [](const auto& info) { return info.param.name; });

// The keyboard moves the pad's highlight: the arrows as the D-pad, Return and Space as A, and the
// first key used shows the highlight on play. Escape is the exit.
INSTANTIATE_TEST_SUITE_P(
    keys, menu_highlight,
    ::testing::Values(
        highlight_case{"return_alone_plays", "other", {"6 key down return"}, {6}, 1, 0, "room_mapa"},
        highlight_case{"space_alone_plays", "other", {"6 key down space"}, {6}, 1, 0, "room_mapa"},
        highlight_case{"any_key_shows_the_highlight_on_play", "other", {"6 key down down"}, {}, 1, 0, "room_menu"},
        highlight_case{"right_highlights_exit", "other", {"5 key down right"}, {5}, 0, 1, "room_menu"},
        highlight_case{"right_then_return_quits", "other", {"5 key down right", "8 key down return"}, {5, 8}, 0, 1,
                       "quit"},
        highlight_case{"right_left_then_space_plays", "other",
                       {"5 key down right", "6 key up right", "7 key down left", "9 key down space"}, {5, 7, 9}, 1, 0,
                       "room_mapa"},
        highlight_case{"a_held_arrow_clicks_once", "other", {"5 key down right", "7 key down left"}, {5, 7}, 1, 0,
                       "room_menu"},
        highlight_case{"escape_exits_asking_nothing", "other", {"6 key down escape"}, {6}, 0, 0, "quit"},
        highlight_case{"escape_exits_from_a_lit_play_too", "other", {"5 key down left", "8 key down escape"}, {5, 8},
                       1, 0, "quit"},
        highlight_case{"keys_and_the_pad_move_one_highlight", "other",
                       {"0 pad connect 0", "5 key down right", "8 pad down 0 dpleft", "10 key down return"},
                       {5, 8, 10}, 1, 0, "room_mapa"},
        // No exit on iOS: Escape has nothing to press, and right keeps play highlighted.
        highlight_case{"ios_escape_does_nothing", "ios", {"6 key down escape", "8 key down right"}, {}, 1, 0,
                       "room_menu"}),
    [](const auto& info) { return info.param.name; });

// The touch regions live on after the first level, acting as the arrows: on the menu they are
// no arrows, and a touch there moves no highlight.
TEST(menu_highlight, a_touch_in_a_region_is_no_arrow_key) {
    auto dir = temp_dir();
    fixture_map level;
    // The level brings the touch regions into being, and vk_back gives Escape a way back to the
    // menu.
    level.at("init_level", 0, 0).at("vk_back", 0, 0);
    run r(dir);
    r.progress(level_two_silent).scene_file(level.write(dir, "room2")).frames(30);
    // By frame 5 the menu is open, so both taps that follow fall on it and not on the level.
    r.press(5, "escape").release(6, "escape");
    r.tap(10, 170, 464).tap(14, 48, 464);
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.dump["scene"], "room_menu");
    EXPECT_TRUE(clicks(res).empty());
    // An arrow key would have lit play or exit, so both pictures at 0 show that neither touch was
    // taken for one.
    EXPECT_EQ(entity_of(res, "btn_play")["image_index"], 0);
    EXPECT_EQ(entity_of(res, "btn_exit")["image_index"], 0);
}

// ---- ending

struct ending_case {
    std::string name;
    long long tap;  // frame of the tap; the screen is built at the end of frame 0
    // Whether the tap comes late enough for the button to reset the game instead of only stopping
    // the music.
    bool resets;
};
void PrintTo(const ending_case& c, std::ostream* os) { *os << c.name; }

class ending_button : public ::testing::TestWithParam<ending_case> {};

// Covers both halves of the rule with one tap: the music stops in either case, while progress,
// scene and score change only once the button is ready.
TEST_P(ending_button, stops_the_music_at_every_tap_and_resets_once_ready) {
    const auto& c = GetParam();
    run r(temp_dir());
    // The values differ from those of a fresh game, so a reset can be told from fields left alone.
    r.progress("[dummy]\nnivel = 46\nscore = 98000\nmusica = 0\nnum = 12\nmd5 = stored\n")
        .scene("room_final")
        .watch("btn_final")
        .frames(c.tap + 5);
    tap_on(r, c.tap, "btn_final", "room_final");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    // The stop is recorded even though musica is 0: the button doesn't look at the setting first.
    EXPECT_EQ(frames_of(res, "sound_stop", "name", "snd_bg"), (std::vector<long long>{c.tap}));
    auto file = read_progress(r.save_dir());
    EXPECT_EQ(file["num"], "13");  // start-up's count; the reset never touches it
    EXPECT_EQ(file["musica"], "0");
    // The button's own flag, read in the frame of the tap: 0 while it is still waiting, 1 from
    // frame 180 on.
    EXPECT_EQ(res.watch("btn_final").at(c.tap)["vars"]["preparado"], c.resets ? 1 : 0);
    if (!c.resets) {
        // The one write is start-up's, so an early tap stores nothing.
        EXPECT_EQ(res.events("file").size(), 1u);
        EXPECT_EQ(res.dump["scene"], "room_final");
        EXPECT_EQ(file["nivel"], "46");
        return;
    }
    ASSERT_EQ(res.events("file").size(), 2u);
    EXPECT_EQ(res.events("file")[1]["frame"], c.tap);
    // The menu opens in the same frame as the write, with no pause between them.
    EXPECT_EQ(res.first_frame("scene", [](const json& e) { return e["name"] == "room_menu"; }), c.tap);
    EXPECT_EQ(file["nivel"], "1");
    EXPECT_EQ(file["score"], "0");
    // The digest is renewed along with the score, so the stored pair still matches after the
    // reset.
    EXPECT_EQ(file["md5"], zv::score_digest(0, 1707));
    // The running game is reset as well as the file; otherwise the menu would go on with the old
    // level and score.
    EXPECT_EQ(res.dump["globals"]["nivel"], 1);
    EXPECT_EQ(res.dump["globals"]["musica"], 0);
    EXPECT_EQ(res.dump["score"], 0);
}

// Frames 179 and 180 stand on either side of the moment the button becomes ready; 1 and 400 show
// that the rule holds far from it.
INSTANTIATE_TEST_SUITE_P(taps, ending_button,
                         ::testing::Values(ending_case{"first_frame", 1, false},
                                           ending_case{"one_frame_early", 179, false},
                                           ending_case{"at_180", 180, true}, ending_case{"later", 400, true}),
                         [](const auto& info) { return info.param.name; });

// Return or Space press the ending's button as a tap does.
TEST(ending_button, return_or_space_press_it) {
    for (std::string k : {"return", "space"}) {
        run r(temp_dir() / k);
        r.progress("[dummy]\nnivel = 46\nscore = 50000\nmusica = 1\n").scene("room_final").frames(200);
        // The key goes down at 100, too early to reset, and must come up again so that 190 counts
        // as a new press.
        r.press(100, k).release(101, k).press(190, k);
        result res = r.go();
        ASSERT_EQ(res.status, 0) << res.err;
        EXPECT_EQ(frames_of(res, "sound_stop", "name", "snd_bg"), (std::vector<long long>{100, 190})) << k;
        // The first menu is at 190, so the early press stopped the music but didn't leave the
        // ending.
        EXPECT_EQ(res.first_frame("scene", [](const json& e) { return e["name"] == "room_menu"; }), 190) << k;
        EXPECT_EQ(read_progress(r.save_dir())["nivel"], "1") << k;
    }
}

TEST(ending_button, an_early_tap_then_a_ready_one_reset_once_and_the_next_launch_teaches_again) {
    run r(temp_dir());
    r.progress("[dummy]\nnivel = 46\nscore = 50000\nmusica = 1\nnum = 3\n").scene("room_final").frames(200);
    tap_on(r, 100, "btn_final", "room_final");
    tap_on(r, 190, "btn_final", "room_final");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(frames_of(res, "sound_stop", "name", "snd_bg"), (std::vector<long long>{100, 190}));
    auto files = res.events("file");
    // Start-up's write and the reset's: the tap at 100 added none.
    ASSERT_EQ(files.size(), 2u);
    // The sound setting survives the reset, here with the sound on.
    EXPECT_EQ(files[1]["keys"]["musica"], "1");
    EXPECT_EQ(res.dump["globals"]["musica"], 1);
    EXPECT_EQ(res.dump["scene"], "room_menu");

    // The next launch shows the instructions again.
    run again(r.save_dir().parent_path());
    // This run is given the directory above the first one's save directory, so it finds the same
    // progress file, now at level 1.
    result next = again.frames(3).go();
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(scenes(next).at(0).second, "room_instrucciones_1");
    // The stored 3 became 4 at the first launch and 5 at this one; the reset between them left the
    // count alone.
    EXPECT_EQ(read_progress(again.save_dir())["num"], "5");
}

// ---- Escape on every screen: Back where there is a Back, the exit on the title menu, and
// nothing elsewhere

struct escape_case {
    std::string scene;
    std::string after;  // the scene at the end; "quit" when the game quits in the frame of the key
};
void PrintTo(const escape_case& c, std::ostream* os) { *os << c.scene; }

class escape_key : public ::testing::TestWithParam<escape_case> {};

// Starts directly in the given scene and presses Escape once, at frame 20. Each case ends in one
// of three ways: the game quits, another scene opens, or nothing happens.
TEST_P(escape_key, acts_as_back_or_exit_where_the_screen_has_one) {
    const auto& c = GetParam();
    run r(temp_dir());
    // Sixty frames are few enough for the map to stay open; it leads on by itself after 120, which
    // would look like an answer to the key.
    r.progress("[dummy]\nnivel = 3\nmusica = 1\n").scene(c.scene).frames(60);
    r.press(20, "escape").release(21, "escape");
    result res = r.go();
    ASSERT_EQ(res.status, 0) << res.err;
    if (c.after == "quit") {
        EXPECT_EQ(calls(res, "quit"), (std::vector<long long>{20}));
        EXPECT_EQ(res.dump["frame"], 20);
        // Quitting with Escape clicks once, as a tap on the exit button does.
        EXPECT_EQ(clicks(res), (std::vector<long long>{20}));
        return;
    }
    EXPECT_TRUE(calls(res, "quit").empty());
    EXPECT_EQ(res.dump["scene"], c.after);
    auto moves = scenes(res);
    if (c.after != c.scene) {
        // The starting scene and the one the key led to; a third would mean that the key acted
        // twice or the new screen moved on.
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[1], (std::pair<long long, std::string>{20, c.after}));
    } else {
        EXPECT_EQ(moves.size(), 1u) << "nothing left " << c.scene;
        EXPECT_TRUE(clicks(res).empty());
    }
}

// The scene's name doubles as the test's name, so a scene can be listed only once.
INSTANTIATE_TEST_SUITE_P(screens, escape_key,
                         ::testing::Values(escape_case{"room_instrucciones_1", "room_instrucciones_1"},
                                           escape_case{"room_instrucciones_2", "room_instrucciones_2"},
                                           escape_case{"room_instrucciones_3", "room_instrucciones_3"},
                                           escape_case{"room_menu", "quit"},
                                           escape_case{"room_mapa", "room_mapa"},
                                           escape_case{"room3", "room_menu"},
                                           escape_case{"room_final", "room_final"}),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
