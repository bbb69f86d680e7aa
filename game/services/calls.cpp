/*
 * Thin wrappers that write a service event to the trace and pass the request on to the matching
 * service in g.svc. Requests are noted before they are made, so the event comes ahead of whatever
 * the call leads to; questions are asked first, because their answer is part of the event.
 * quit_game differs in that it goes to the world and not to a service.
 */
#include "game/services/calls.hpp"

namespace zv {

namespace {
// Takes args by value, so that the call name can be added and the whole moved into the trace.
void note(game& g, const char* call, nlohmann::json args = nlohmann::json::object()) {
    args["call"] = call;
    g.w.tr().event("service", std::move(args));
}
}  // namespace

void ads_init(game& g) {
    note(g, "ads_init");
    g.svc.ads->init();
}

void ads_init_interstitial(game& g) {
    note(g, "ads_init_interstitial", {{"ad_unit", g.s.ad_unit_id}});
    g.svc.ads->init_interstitial(g.s.ad_unit_id);
}

bool ads_loaded(game& g) {
    bool loaded = g.svc.ads->interstitial_loaded();
    note(g, "ads_loaded", {{"result", loaded}});
    return loaded;
}

void ads_load(game& g) {
    note(g, "ads_load");
    g.svc.ads->load_interstitial();
}

void ads_show(game& g) {
    note(g, "ads_show");
    g.svc.ads->show_interstitial();
}

bool achievements_available(game& g) {
    bool ok = g.svc.achievements->available();
    note(g, "achievements_available", {{"result", ok}});
    return ok;
}

void post_score(game& g, long long score) {
    note(g, "post_score", {{"leaderboard", g.s.leaderboard_id}, {"score", score}});
    g.svc.achievements->post_score(g.s.leaderboard_id, score);
}

void post_achievement(game& g, std::string_view id, double percent) {
    note(g, "post_achievement", {{"id", id}, {"percent", percent}});
    g.svc.achievements->post_achievement(id, percent);
}

void rating_prompt(game& g) {
    // Held once, so that the trace and the prompt get the same text.
    static constexpr const char* message = "Thanks for playing Zarvio! Do you want to rate me?";
    note(g, "rating_prompt", {{"message", message}, {"accept", "Okay!"}, {"decline", "Not Today!"},
                              {"link", g.s.store_page_url}});
    g.svc.store->rating_prompt(message, "Okay!", "Not Today!", g.s.store_page_url);
}

void open_link(game& g, std::string_view url) {
    note(g, "open_link", {{"url", url}});
    g.svc.store->open_link(url);
}

void copy_to_clipboard(game& g, std::string_view text) {
    note(g, "copy_to_clipboard", {{"text", text}});
    g.svc.clipboard->copy(text);
}

void keep_awake(game& g) {
    note(g, "keep_awake");
    g.svc.power->keep_awake();
}

void quit_game(game& g) {
    note(g, "quit");
    g.w.quit();
}

}  // namespace zv
