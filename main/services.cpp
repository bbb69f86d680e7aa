#include "main/services.hpp"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "runtime/json_read.hpp"
#include "runtime/save_file.hpp"

namespace zv {

namespace {

constexpr rt::color ink{0x10, 0x12, 0x24};
constexpr rt::color panel{0x2A, 0x30, 0x58};
constexpr rt::color gold{0xFF, 0xD2, 0x4A};
constexpr rt::color pale{0xC8, 0xD0, 0xF0};

void note(const desktop_options& o, const char* what, nlohmann::json fields = nlohmann::json::object()) {
    if (!o.trace) return;
    fields["what"] = what;
    o.trace->event("desktop", std::move(fields));
}

// Any key, touch or pad button that went down in this frame.
bool any_press(const rt::input& in) {
    if (!in.touch_presses().empty()) return true;
    for (int k = 1; k < static_cast<int>(rt::key::count); ++k)
        if (in.key_pressed(static_cast<rt::key>(k))) return true;
    for (int slot = 0; slot < in.pad_count(); ++slot)
        for (int b = 0; b < static_cast<int>(rt::pad_button::count); ++b)
            if (in.pad_pressed(slot, static_cast<rt::pad_button>(b))) return true;
    return false;
}

void open_url(const desktop_options& o, const std::string& url) {
    note(o, "url_opened", {{"url", url}});
    if (o.headless) return;
    if (SDL_OpenURL(url.c_str()) != 0)
        std::cerr << "zarvio: warning: cannot open " << url << ": " << SDL_GetError() << '\n';
}

}  // namespace

std::vector<std::string> service_commands() {
    return {"ads loaded",    "ads failed",     "services available", "services unavailable",
            "prompt accept", "prompt decline", "focus lost",         "focus gained"};
}

// ---- adverts

// Without the service's initialisation there is no advert network behind the requests: they
// are taken and never answered, unless a script says an advert has come.
void desktop_ads::load_interstitial() {
    if (loaded_ || loading_ticks_ > 0) return;
    if (failing_) {
        note(o_, "advert_load_failed");
        return;
    }
    if (initialised_) loading_ticks_ = load_ticks;
}

void desktop_ads::show_interstitial() {
    if (!loaded_) return;
    loaded_ = false;
    showing_ = true;
    shown_ticks_ = 0;
}

void desktop_ads::force_loaded() {
    failing_ = false;
    loading_ticks_ = 0;
    if (!loaded_) note(o_, "advert_loaded");
    loaded_ = true;
}

void desktop_ads::force_failing() {
    failing_ = true;
    loaded_ = false;
    if (loading_ticks_ > 0) note(o_, "advert_load_failed");
    loading_ticks_ = 0;
}

void desktop_ads::tick(const rt::input& in) {
    closed_this_tick_ = false;
    if (loading_ticks_ > 0 && --loading_ticks_ == 0) {
        loaded_ = true;
        note(o_, "advert_loaded");
    }
    if (!showing_) return;
    ++shown_ticks_;
    if (!any_press(in)) return;
    showing_ = false;
    closed_this_tick_ = true;
    note(o_, "advert_closed", {{"ticks", shown_ticks_}});
}

// A placeholder the size of a real interstitial, plainly marked as an advert.
void desktop_ads::draw(rt::canvas& cv) const {
    if (!showing_) return;
    cv.rect(0, 0, 910, 512, ink, 1);
    cv.rect(95, 60, 815, 452, gold, 1);
    cv.rect(99, 104, 811, 448, panel, 1);
    cv.text(455, 75, "ADVERTISEMENT", ink, 1, rt::halign::center);
    // A chequered stand-in for the advert's picture.
    constexpr double left = 143, top = 136, tile = 26;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 24; ++col)
            if ((row + col) % 2 == 0)
                cv.rect(left + col * tile, top + row * tile, left + (col + 1) * tile, top + (row + 1) * tile, ink,
                        0.35);
    cv.text(455, 210, "An interstitial advert would cover the game here.", pale, 1, rt::halign::center);
    cv.text(455, 240, "Ad unit: " + (ad_unit_.empty() ? std::string("(not set up)") : ad_unit_), pale, 1,
            rt::halign::center);
    cv.text(455, 398, "tap or press any key to close", rt::white, 1, rt::halign::center);
}

// ---- achievements and leaderboard

desktop_achievements::desktop_achievements(const desktop_options& o, notice_board& notices, rt::save_queue& saves)
    : o_(o), saves_(saves), notices_(notices) {
    load();
}

// A broken file costs the record of past unlocks, never the game, and is kept beside the new
// one; a file that cannot be read is never written over.
void desktop_achievements::load() {
    using status = rt::read_result::status;
    rt::read_result got = rt::read_save_file(file());
    if (got.state == status::missing) return;
    if (got.state == status::unreadable) {
        unreadable_ = true;
        std::cerr << "zarvio: warning: cannot read " << file().string() << " (" << got.error
                  << "); achievements are kept for this run only, and the file is left as it is\n";
        return;
    }
    try {
        if (got.state == status::too_big) throw std::runtime_error(got.error);
        const auto j = nlohmann::json::parse(got.bytes);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        const auto unlocked = j.value("achievements", nlohmann::json::object());
        const auto scores = j.value("best_scores", nlohmann::json::object());
        for (auto& [id, p] : unlocked.items()) percent_[id] = rt::json_number(p, 0, 100, "achievement " + id);
        for (auto& [lb, s] : scores.items()) best_[lb] = rt::json_whole(s, -(1LL << 53), 1LL << 53, "best score " + lb);
    } catch (const std::exception& e) {
        percent_.clear();
        best_.clear();
        std::string kept;
        try {
            kept = "; the old file is kept as " + rt::keep_damaged_copy(file()).string();
        } catch (const std::exception& k) {
            kept = std::string("; ") + k.what();
        }
        std::cerr << "zarvio: warning: " << file().string() << " is not readable (" << e.what()
                  << "); achievements start afresh" << kept << '\n';
    }
}

void desktop_achievements::save() {
    if (!changed_ || unreadable_) return;
    changed_ = false;
    nlohmann::json j{{"achievements", nlohmann::json::object()}, {"best_scores", nlohmann::json::object()}};
    for (auto& [id, p] : percent_) j["achievements"][id] = p;
    for (auto& [lb, s] : best_) j["best_scores"][lb] = s;
    // A failure is told on standard error by the queue.
    saves_.replace(file(), j.dump(1) + "\n");
}

std::string desktop_achievements::title_of(std::string_view id) const {
    auto it = std::find(o_.achievement_ids.begin(), o_.achievement_ids.end(), id);
    if (it == o_.achievement_ids.end()) return std::string(id);
    return "Level " + std::to_string(it - o_.achievement_ids.begin() + 1);
}

// The board keeps the best score only; a lower one changes nothing.
void desktop_achievements::post_score(std::string_view leaderboard, long long score) {
    if (!available_) return;
    auto it = best_.find(leaderboard);
    if (it != best_.end() && it->second >= score) return;
    best_[std::string(leaderboard)] = score;
    changed_ = true;
    note(o_, "best_score", {{"leaderboard", leaderboard}, {"score", score}});
}

// An achievement is unlocked once, at 100 per cent; posting it again changes nothing.
void desktop_achievements::post_achievement(std::string_view id, double percent) {
    if (!available_) return;
    percent = std::clamp(percent, 0.0, 100.0);
    auto it = percent_.find(id);
    double before = it == percent_.end() ? 0 : it->second;
    if (percent <= before) return;
    percent_[std::string(id)] = percent;
    changed_ = true;
    if (percent < 100) return;
    std::string title = title_of(id);
    note(o_, "achievement_unlocked", {{"id", id}, {"title", title}});
    notices_.post("Achievement unlocked: " + title);
}

// ---- notices

void notice_board::tick() {
    if (!notices_.empty() && --notices_.front().ticks_left <= 0) notices_.pop_front();
}

void notice_board::draw(rt::canvas& cv) const {
    if (notices_.empty()) return;
    const notice& n = notices_.front();
    // Fades in and out over a quarter of a second, so it does not flash.
    constexpr int fade = 15;
    int shown = notice_ticks - n.ticks_left;
    double alpha = std::min({1.0, (shown + 1) / double(fade), n.ticks_left / double(fade)});
    // Under the menu's lowest buttons (rate us ends at y 470), over a level's floor.
    cv.rect(255, 474, 655, 508, ink, 0.85 * alpha);
    cv.rect(255, 474, 655, 477, gold, alpha);
    cv.text(455, 484, n.text, gold, alpha, rt::halign::center);
}

// ---- the store

// One prompt at a time, as the platforms' own review dialogs do.
void desktop_store::rating_prompt(std::string_view message, std::string_view accept, std::string_view decline,
                                  std::string_view link) {
    if (open_) return;
    open_ = prompt{std::string(message), std::string(accept), std::string(decline), std::string(link)};
}

void desktop_store::open_link(std::string_view url) { open_url(o_, std::string(url)); }

void desktop_store::answer(bool accept) {
    if (!open_) return;
    prompt p = std::move(*open_);
    open_.reset();
    note(o_, "prompt_answer", {{"answer", accept ? "accept" : "decline"}});
    if (accept) open_url(o_, p.link);
}

// The dialog is modal: the whole game waits in it, as under the platforms' own prompts. A
// headless run has no dialog; the prompt stays open until the script answers it.
void desktop_store::tick() {
    if (!open_ || open_->asked || o_.headless) return;
    open_->asked = true;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, open_->decline.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, open_->accept.c_str()},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Zarvio", open_->message.c_str(),
                                 SDL_arraysize(buttons), buttons, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::cerr << "zarvio: warning: cannot show the rating prompt (" << SDL_GetError()
                  << "); it waits for a script answer\n";
        return;
    }
    answer(pressed == 1);
}

// ---- the clipboard

void desktop_clipboard::copy(std::string_view text) {
    std::string t(text);
    note(o_, "clipboard", {{"text", t}});
    if (!o_.headless && SDL_SetClipboardText(t.c_str()) != 0) {
        std::cerr << "zarvio: warning: cannot copy to the clipboard: " << SDL_GetError() << '\n';
        return;
    }
    notices_.post(copied);
}

// ---- power

void desktop_power::keep_awake() {
    if (!o_.headless) SDL_DisableScreenSaver();
}

// ---- all of them

// The services' own events carry the frame they belong to: the one about to run.
void desktop_services::stamp() const {
    if (o_.trace) o_.trace->set_frame(frame_);
}

void desktop_services::command(const std::string& line) {
    stamp();
    if (line == "ads loaded") ads_.force_loaded();
    else if (line == "ads failed") ads_.force_failing();
    else if (line == "services available") achievements_.set_available(true);
    else if (line == "services unavailable") achievements_.set_available(false);
    else if (line == "prompt accept") store_.answer(true);
    else if (line == "prompt decline") store_.answer(false);
    else if (line == "focus lost") script_paused_ = true;
    else if (line == "focus gained") script_paused_ = false;
}

void desktop_services::finish() {
    achievements_.save();
    saves_.collect(true);
}

void desktop_services::tick(const rt::input& in) {
    achievements_.save();
    saves_.collect(o_.headless);
    stamp();
    // Held as a window that is away: its clocks stand still, as no frame runs there at all.
    if (script_paused_) {
        ++frame_;
        return;
    }
    ads_.tick(in);
    // A notice that came up under an advert waits for it to close.
    if (!ads_.covering()) notices_.tick();
    store_.tick();
    ++frame_;
}

void desktop_services::draw_overlay(rt::canvas& cv) const {
    ads_.draw(cv);
    if (!ads_.covering()) notices_.draw(cv);
    if (paused()) draw_paused(cv);
}

// The frozen game stays in sight, dimmed, so the player sees where it will go on.
void desktop_services::draw_paused(rt::canvas& cv) const {
    cv.set_blend(rt::blend_mode::normal);
    cv.rect(0, 0, 910, 512, ink, 0.55);
    if (o_.paused_picture) cv.sprite(*o_.paused_picture, 0, 455, 236, 1, 1, 0, 1);
    else cv.text(455, 228, "PAUSED", gold, 1, rt::halign::center);
    cv.text(455, 318, "The game goes on when its window is back", pale, 1, rt::halign::center);
}

}  // namespace zv
