// zarvio_route: finds a way through a level and writes it as an input script, so that every
// level can be played to its end by the harness. It runs the hero's own update on the level's
// terrain, searching breadth-first, one coin at a time, for the nearest coin it can reach.
#include <array>
#include <cstdlib>
#include <cmath>
#include <queue>
#include <iostream>
#include <optional>
#include <unordered_map>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/game.hpp"
#include "game/hero/heroe.hpp"
#include "game/registry.hpp"
#include "runtime/tiled.hpp"

namespace {

constexpr int block = 3;            // frames an action is held
constexpr std::size_t max_nodes = 1500000;

struct hero_state {
    double x, y, vspd;
    int salto_num;
};

struct action {
    int dir;    // -1, 0, 1
    bool jump;  // pressed at the block's first frame
};
constexpr std::array<action, 6> actions{{{0, false}, {1, false}, {-1, false}, {0, true}, {1, true}, {-1, true}}};

struct target {
    rt::box b;
    bool hero_body;  // the goal reacts to the hero's body, coins to its hit box
};

class planner {
public:
    planner(rt::game& g, zv::heroe& h, std::vector<rt::box> lava) : g_(g), h_(h), lava_(std::move(lava)) {
        const rt::sprite_info& m = g.w.sprite("spr_mascara_heroe_enemigos");
        hit_ = m.bbox;
        hit_.left -= m.origin_x, hit_.right -= m.origin_x, hit_.top -= m.origin_y, hit_.bottom -= m.origin_y;
    }

    // One frame of the hero's own update; false if it ends in lava.
    bool frame(hero_state& s, int dir, bool jump) {
        h_.x = s.x, h_.y = s.y, h_.vspd = s.vspd, h_.salto_num = s.salto_num;
        auto& in = g_.w.in();
        in.begin_frame();
        for (rt::key k : {rt::key::up, rt::key::left, rt::key::right})
            in.apply({rt::input_event::type::key_up, k});
        if (jump) in.apply({rt::input_event::type::key_down, rt::key::up});
        if (dir != 0) in.apply({rt::input_event::type::key_down, dir > 0 ? rt::key::right : rt::key::left});
        in.end_events();
        h_.on_update(g_);
        s = {h_.x, h_.y, h_.vspd, h_.salto_num};
        rt::box hb = hit_box(s);
        for (const rt::box& l : lava_)
            if (hb.overlaps(l)) return false;
        return true;
    }

    rt::box hit_box(const hero_state& s) const {
        return {s.x + hit_.left, s.y + hit_.top, s.x + hit_.right, s.y + hit_.bottom};
    }
    rt::box body(const hero_state& s) const { return *h_.box_at(s.x, s.y); }
    bool touches(const hero_state& s, const target& t) const {
        return (t.hero_body ? body(s) : hit_box(s)).overlaps(t.b);
    }

    // Best-first (A*: frames so far plus the fewest frames the nearest target could still
    // take) to the first block that touches a remaining target.
    std::optional<std::vector<action>> to_nearest(const hero_state& start, const std::vector<target>& targets,
                                                  const std::vector<bool>& taken) {
        struct node {
            hero_state s;
            int parent;
            action a;
            int depth;
        };
        auto estimate = [&](const hero_state& s) {
            double best = 1e18;
            for (std::size_t t = 0; t < targets.size(); ++t) {
                if (taken[t]) continue;
                const rt::box& b = targets[t].b;
                double dx = std::max({b.left - s.x, 0.0, s.x - b.right});
                double dy = std::max({b.top - s.y, 0.0, s.y - b.bottom});
                best = std::min(best, std::max(dx / 4, dy / 13));
            }
            return best;
        };
        std::vector<node> nodes{{start, -1, {}, 0}};
        std::unordered_map<long long, int> seen;
        auto key = [](const hero_state& s) {
            return (static_cast<long long>(std::lround(s.x)) * 2048 + std::lround(s.y + 512)) * 8192 +
                   std::lround(s.vspd * 100 + 4096) * 4 + s.salto_num;
        };
        seen[key(start)] = 0;
        using item = std::pair<double, int>;
        std::priority_queue<item, std::vector<item>, std::greater<>> open;
        open.push({estimate(start), 0});
        while (!open.empty() && nodes.size() < max_nodes) {
            int at = open.top().second;
            open.pop();
            for (const action& a : actions) {
                hero_state s = nodes[at].s;
                bool alive = true, hit = false;
                for (int f = 0; f < block && alive; ++f) {
                    alive = frame(s, a.dir, a.jump && f == 0);
                    for (std::size_t t = 0; t < targets.size(); ++t)
                        if (!taken[t] && touches(s, targets[t])) hit = true;
                }
                if (!alive) continue;
                // A coin taken in a jump that can only end in lava is no way to take it.
                if (hit && !can_land(s)) hit = false;
                auto [it, fresh] = seen.emplace(key(s), static_cast<int>(nodes.size()));
                if (!fresh && !hit) continue;
                nodes.push_back({s, at, a, nodes[at].depth + 1});
                if (hit) {
                    std::vector<action> path;
                    for (int n = static_cast<int>(nodes.size()) - 1; nodes[n].parent >= 0; n = nodes[n].parent)
                        path.push_back(nodes[n].a);
                    return std::vector<action>(path.rbegin(), path.rend());
                }
                int n = static_cast<int>(nodes.size()) - 1;
                open.push({nodes[n].depth * double(block) + estimate(s), n});
            }
        }
        return std::nullopt;
    }

    // A way for the hero to come to stand somewhere from here, if there is one.
    std::optional<std::vector<action>> landing(const hero_state& from) {
        struct node {
            hero_state s;
            int parent;
            action a;
        };
        std::vector<node> open{{from, -1, {}}};
        std::unordered_map<long long, bool> seen;
        for (std::size_t i = 0; i < open.size() && i < 20000; ++i) {
            for (const action& a : actions) {
                hero_state s = open[i].s;
                bool alive = true;
                for (int f = 0; f < block && alive; ++f) alive = frame(s, a.dir, a.jump && f == 0);
                if (!alive) continue;
                open.push_back({s, static_cast<int>(i), a});
                if (s.vspd == 0 && s.salto_num == 1) {
                    std::vector<action> path;
                    for (int n = static_cast<int>(open.size()) - 1; open[n].parent >= 0; n = open[n].parent)
                        path.push_back(open[n].a);
                    return std::vector<action>(path.rbegin(), path.rend());
                }
                long long k = (static_cast<long long>(std::lround(s.x)) * 2048 + std::lround(s.y + 512)) * 8192 +
                              std::lround(s.vspd * 100 + 4096) * 4 + s.salto_num;
                if (!seen.emplace(k, true).second) open.pop_back();
            }
        }
        return std::nullopt;
    }
    bool can_land(const hero_state& from) { return landing(from).has_value(); }

private:
    rt::game& g_;
    zv::heroe& h_;
    std::vector<rt::box> lava_;
    rt::box hit_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Finds a way to take every coin of a level and writes it as an input script"};
    std::string data = "data", scene;
    long long first_frame = 1;
    app.add_option("--data", data, "The game's data folder");
    app.add_option("scene", scene, "The level, e.g. room1")->required();
    app.add_option("--first-frame", first_frame, "The frame in which the level runs its first frame");
    CLI11_PARSE(app, argc, argv);
    try {
        rt::sprite_bank sprites = rt::sprite_bank::load(std::filesystem::path(data) / "sprites" / "sprites.json");
        zv::settings cfg = zv::settings::load(std::filesystem::path(data) / "settings.json");
        rt::kind_registry kinds;
        zv::register_kinds(kinds);
        kinds.seal();
        rt::scene_data level =
            rt::load_tiled_scene(std::filesystem::path(data) / "levels" / (scene + ".tmj"), kinds, sprites);

        rt::headless_sound quiet;
        rt::world w(kinds, sprites, quiet);
        rt::quiet_services svc;
        zv::launch l;
        rt::game g(w, cfg, l, {&svc, &svc, &svc, &svc, &svc});
        w.set_game(g);
        w.trace_entities(false);
        g.v.vivo = g.v.estado = 1;
        g.v.musica = 0;

        std::vector<rt::box> lava;
        std::vector<target> targets;
        zv::heroe* hero = nullptr;
        for (const rt::placed_entity& p : level.entities) {
            if (p.kind == "solidos" || p.kind == "roca" || p.kind == "jumpthru" || p.kind == "enemigo_lava") {
                rt::entity& e = w.create(p.kind, p.x, p.y);
                e.image_xscale = p.xscale;
                e.image_yscale = p.yscale;
                if (p.kind == "enemigo_lava") lava.push_back(*e.bounds());
            } else if (p.kind == "moneda1" || p.kind == "oni") {
                rt::entity& e = w.create(p.kind, p.x, p.y);
                e.image_xscale = p.xscale;
                e.image_yscale = p.yscale;
                targets.push_back({*e.bounds(), p.kind == "oni"});
                w.destroy(e);
            } else if (p.kind == "heroe") {
                hero = &w.create<zv::heroe>(p.x, p.y);
            }
        }
        if (!hero) throw std::runtime_error(scene + " has no hero");
        // The goal counts only once every coin is taken: it goes last.
        std::stable_partition(targets.begin(), targets.end(), [](const target& t) { return !t.hero_body; });

        planner plan(g, *hero, lava);
        hero_state s{hero->x, hero->y, 0, 1};
        std::vector<bool> taken(targets.size(), false);
        std::vector<action> route;
        std::size_t left = targets.size();
        while (left > 0) {
            // The goal waits for the last coin.
            std::vector<bool> open = taken;
            bool coins_left = false;
            for (std::size_t t = 0; t < targets.size(); ++t) coins_left |= !taken[t] && !targets[t].hero_body;
            if (coins_left)
                for (std::size_t t = 0; t < targets.size(); ++t) open[t] = open[t] || targets[t].hero_body;
            auto path = plan.to_nearest(s, targets, open);
            if (!path) {
                std::cerr << scene << ": no way found from (" << s.x << ", " << s.y << ") to the " << left
                          << " target(s) left:";
                for (std::size_t t = 0; t < targets.size(); ++t)
                    if (!open[t]) std::cerr << " (" << targets[t].b.left << ", " << targets[t].b.top << ")";
                std::cerr << '\n';
                return 1;
            }
            for (const action& a : *path) {
                for (int f = 0; f < block; ++f) {
                    plan.frame(s, a.dir, a.jump && f == 0);
                    if (std::getenv("ZARVIO_ROUTE_TRACE"))
                        std::cerr << first_frame + static_cast<long long>(route.size()) * block + f << ' ' << s.x << ' '
                                  << s.y << ' ' << s.vspd << '\n';
                    for (std::size_t t = 0; t < targets.size(); ++t)
                        if (!open[t] && plan.touches(s, targets[t])) {
                            open[t] = taken[t] = true;
                            --left;
                        }
                }
                route.push_back(a);
            }
        }

        // End standing somewhere safe, so that nothing but the level's clear is left to happen.
        if (auto rest = plan.landing(s)) {
            if (!(s.vspd == 0 && s.salto_num == 1)) route.insert(route.end(), rest->begin(), rest->end());
        }
        route.push_back({0, false});

        // The script: a held direction changes only when the route's does; a jump is one press.
        std::cout << "# " << scene << ": every coin" << (targets.size() && targets.back().hero_body ? " and the goal" : "")
                  << ", found by zarvio_route\n";
        int held = 0;
        long long f = first_frame;
        for (const action& a : route) {
            if (a.dir != held) {
                if (held != 0) std::cout << f << " key up " << (held > 0 ? "right" : "left") << '\n';
                if (a.dir != 0) std::cout << f << " key down " << (a.dir > 0 ? "right" : "left") << '\n';
                held = a.dir;
            }
            if (a.jump) std::cout << f << " key down up\n" << f + 1 << " key up up\n";
            f += block;
        }
        if (held != 0) std::cout << f << " key up " << (held > 0 ? "right" : "left") << '\n';
        std::cerr << scene << ": " << route.size() * block << " frames\n";
    } catch (const std::exception& e) {
        std::cerr << "zarvio_route: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
