#include "tools/route/search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <functional>
#include <queue>
#include <sstream>
#include <tuple>
#include <unordered_set>

#include "tools/route/guide.hpp"
#include "tools/route/lethal.hpp"

namespace route {

namespace {

struct action {
    int dir;
    bool jump;  // pressed in the first frame of the action
    bool wait;  // no key for search_options::wait frames
};
constexpr std::array<action, 7> actions{{
    {0, false, false}, {1, false, false}, {-1, false, false},
    {0, true, false}, {1, true, false}, {-1, true, false},
    {0, false, true},
}};

// Kinds that only decorate what happened: where they are tells nothing of what can happen next.
constexpr std::array<const char*, 3> decoration{"coin", "puntos_subiendo", "puntos_monstruos_subiendo"};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d == 0 ? 0.0 : d); }
std::int64_t cell(double v) { return static_cast<std::int64_t>(std::floor(v / 8)); }
int sign(double v) { return (v > 0) - (v < 0); }

// The frames it takes at the least to go from box a to box b: 4 pixels a frame sideways, 13 up or down.
double frames_between(const rt::box& a, const rt::box& b) {
    double dx = std::max({b.left - a.right, 0.0, a.left - b.right});
    double dy = std::max({b.top - a.bottom, 0.0, a.top - b.bottom});
    return std::max(dx / 4, dy / 13);
}

// What the world looks like for telling two tries apart.
class looks {
public:
    explicit looks(const session& s) : lethal_(lethal_kinds(s.world().kinds())) {
        const rt::kind_registry& kinds = s.world().kinds();
        skip_.assign(kinds.all().size(), false);
        for (const char* name : decoration)
            if (const rt::kind_info* k = kinds.find(name)) skip_[k->index] = true;
        skip_[s.game().k.heroe->index] = skip_[s.game().k.mascara_heroe_enemigos->index] = true;
    }

    std::uint64_t key(const session& s, bool pending) const { return mix(hero(s, pending), movers(s)); }

    // The hero, the play state, and whether this stretch's coin is taken.
    std::uint64_t hero(const session& s, bool pending) const {
        const zv::game& g = s.game();
        std::uint64_t h = 0;
        if (const zv::heroe* hero = s.hero()) {
            h = mix(h, bits(hero->x));
            h = mix(h, bits(hero->y));
            h = mix(h, static_cast<std::uint64_t>(std::llround(hero->vspd * 1000)));
            h = mix(h, static_cast<std::uint64_t>(hero->salto_num));
        }
        h = mix(h, static_cast<std::uint64_t>(g.v.estado));
        // Out of the player's hands, time goes on whatever the keys do.
        if (g.v.estado != g.v.vivo) h = mix(h, static_cast<std::uint64_t>(s.last_frame()));
        return mix(h, pending);
    }

    // Everything else that can matter: where each thing that moves is, and in which direction it
    // goes; how much of the terrain is left.
    std::uint64_t movers(const session& s) const {
        std::uint64_t h = 0, fixed = 0;
        for (const auto& owned : s.world().entities()) {
            const rt::entity& e = *owned;
            if (!e.alive()) continue;
            const rt::kind_info& k = e.kind();
            if (skip_[k.index]) continue;
            bool lethal = lethal_[k.index];
            if (k.fixed && !lethal) {
                ++fixed;  // they never move; only whether they are there (rock is blown up)
                continue;
            }
            h = mix(h, static_cast<std::uint64_t>(k.index));
            h = mix(h, static_cast<std::uint64_t>(cell(e.x)));
            h = mix(h, static_cast<std::uint64_t>(cell(e.y)));
            h = mix(h, static_cast<std::uint64_t>(sign(e.hspeed) * 3 + sign(e.vspeed)));
            // A hazard's animation can be what makes it lethal (the lightning barrier's charge).
            if (lethal && e.image_speed != 0) h = mix(h, static_cast<std::uint64_t>(std::floor(e.image_index / 4)));
        }
        return mix(h, fixed);
    }

private:
    std::vector<bool> lethal_, skip_;
};

enum class aim { coin, leave };

// The hero stands on something, in play.
bool stands(const session& s) {
    const zv::heroe* h = s.hero();
    return h && h->grav == 0 && h->vspd == 0 && s.game().v.estado == s.game().v.vivo;
}

struct stretch_result {
    bool found = false;
    bool level_left = false;  // the level was left (cleared, or the goal) within the stretch
    std::vector<pad> pads;
    zv::saved_game end;
    std::uint64_t end_key = 0;
    std::size_t expansions = 0;
    std::size_t most_states = 0;  // saved states held at once
};

class stretch_search {
public:
    stretch_search(session& s, const search_options& o, const looks& l, const std::unordered_set<std::uint64_t>& banned)
        : s_(s), o_(o), looks_(l), banned_(banned) {}

    // From `start`, where `coins` coins were left when the stretch began (fewer: one was taken on
    // the way here). With a guide, the estimate is how far the guide still has to go from the
    // nearest of its points.
    stretch_result run(const zv::saved_game& start, std::size_t coins, const guide_path* guide) {
        s_.restore(start);
        coins_ = coins;
        guide_ = guide;
        aim_ = coins_ > 0 ? aim::coin : aim::leave;
        nodes_.clear();
        states_.clear();
        seen_.clear();
        live_ = 0;
        stretch_result out;
        nodes_.push_back({-1, 0, 0, 0, 0, 0, false});
        states_.emplace_back(start);
        out.most_states = ++live_;
        nodes_[0].state = 0;
        seen_.insert(looks_.key(s_, s_.coins_left() < coins_));
        using item = std::tuple<double, int, int>;  // estimate, frames played (more first), node
        std::priority_queue<item, std::vector<item>, std::greater<>> open;
        open.push({0, 0, 0});

        while (!open.empty() && out.expansions < o_.max_expansions) {
            int at = std::get<2>(open.top());
            open.pop();
            // The world of the node being tried from: its own saved state, or, past the bound on
            // saved states, one kept only while its children are made.
            std::optional<zv::saved_game> unkept;
            if (nodes_[at].state == unexpanded) {
                // Made again from its parent: the same inputs on the same state give the same world.
                const node& n = nodes_[at];
                const int above = reach(n.parent);
                play(actions[n.act], n.frames);
                if (live_ < o_.max_states || above >= o_.max_replay) {
                    nodes_[at].state = static_cast<int>(states_.size());
                    states_.push_back(s_.save());
                    out.most_states = std::max(out.most_states, ++live_);
                } else {
                    nodes_[at].state = not_kept;
                    unkept = s_.save();
                }
            } else {
                s_.restore(*states_[nodes_[at].state]);
            }
            const zv::saved_game& from = unkept ? *unkept : *states_[nodes_[at].state];
            const int waits = nodes_[at].waits, played = nodes_[at].g;
            const std::uint64_t world_before = looks_.movers(s_);
            const zv::heroe* hero = s_.hero();
            const zv::game& g = s_.game();
            // Keys that cannot change anything are not tried: a jump with none left while rising,
            // or any key while the hero is out of the player's hands.
            const bool steering = g.v.estado == g.v.vivo;
            const bool jumps = steering && hero && !(hero->salto_num > zv::heroe::jumps_allowed && hero->vspd < 0);
            bool world_still = false;
            ++out.expansions;
            bool here = true;
            int children = 0;
            for (std::size_t a = 0; a < actions.size(); ++a) {
                const action& act = actions[a];
                if (act.wait && waits >= o_.max_waits) continue;
                if (act.jump && !jumps) continue;
                if (!steering && !act.wait && a != 0) continue;
                // Waiting helps only if something moves meanwhile, or for the level to clear.
                if (act.wait && world_still && aim_ == aim::coin) continue;
                if (!here) s_.restore(from);
                here = false;
                outcome r = play(act, act.wait ? o_.wait : o_.block);
                if (a == 0) world_still = looks_.movers(s_) == world_before;
                if (r.dead) continue;
                if (r.left && !(aim_ == aim::leave || s_.coins_left() == 0)) continue;
                std::uint64_t k = looks_.key(s_, r.pending);
                if (act.wait) k = mix(k, static_cast<std::uint64_t>(s_.last_frame()));
                bool goal = r.left || (aim_ == aim::coin && r.pending && standing());
                if (goal && !banned_.contains(k)) {
                    out.found = true;
                    out.level_left = r.left;
                    out.end = s_.save();
                    out.end_key = k;
                    out.pads = path(at);
                    for (int f = 0; f < r.frames; ++f) out.pads.push_back({act.dir, act.jump && f == 0});
                    return out;
                }
                if (!seen_.insert(k).second) continue;
                int frames = played + r.frames;
                nodes_.push_back({at, -1, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(act.wait ? waits + 1 : 0),
                                  frames, r.frames, false});
                ++children;
                open.push({frames + o_.greed * estimate(r.pending), -frames, static_cast<int>(nodes_.size()) - 1});
            }
            nodes_[at].pending += children;
            // A node with no saved state needs its parent's (or an older one) until its own
            // children are made.
            if (nodes_[at].state != not_kept) {
                release(at);
                if (nodes_[at].parent >= 0) child_made(nodes_[at].parent);
            } else if (children == 0 && nodes_[at].parent >= 0) {
                child_made(nodes_[at].parent);
            }
        }
        return out;
    }

private:
    static constexpr int unexpanded = -1;
    static constexpr int not_kept = -2;  // expanded past the bound on saved states
    struct node {
        int parent;
        int state;            // index into states_, unexpanded or not_kept
        std::uint8_t act;
        std::uint8_t waits;   // waits in a row that led here
        int g;                // frames played from the stretch's start
        int frames;           // frames of its own action
        bool released;
        int pending = 0;      // children not yet expanded, which need its state
    };
    struct outcome {
        bool dead = false, left = false, pending = false;
        int frames = 0;
    };

    outcome play(const action& a, int frames) {
        outcome r;
        for (int f = 0; f < frames; ++f) {
            s_.frame({a.dir, a.jump && f == 0});
            ++r.frames;
            if (s_.dead()) {
                r.dead = true;
                return r;
            }
            if (s_.coins_left() < coins_) r.pending = true;
            if (!s_.in_level()) {
                r.left = true;
                return r;
            }
            if (aim_ == aim::coin && r.pending && standing()) return r;
        }
        return r;
    }

    bool standing() const { return stands(s_); }

    double estimate(bool pending) const {
        if (aim_ == aim::coin && pending) return 0;
        const zv::game& g = s_.game();
        const rt::world& w = s_.world();
        if (guide_ && !guide_->hit_box.empty()) {
            const rt::entity* hit = w.first(*g.k.mascara_heroe_enemigos);
            auto hb = hit ? hit->bounds() : std::nullopt;
            if (hb) {
                const auto& points = guide_->hit_box;
                double best = 1e9;
                for (std::size_t i = 0; i < points.size(); i += static_cast<std::size_t>(o_.block))
                    best = std::min(best, static_cast<double>(points.size() - 1 - i) + frames_between(*hb, points[i]));
                return best;
            }
        }
        if (aim_ == aim::coin) {
            const rt::entity* hit = w.first(*g.k.mascara_heroe_enemigos);
            auto hb = hit ? hit->bounds() : std::nullopt;
            if (!hb) return 0;
            double best = 1e9;
            w.each(*g.k.moneda1, [&](const rt::entity& c) {
                if (auto cb = c.bounds()) best = std::min(best, frames_between(*hb, *cb));
            });
            return best;
        }
        // After the last coin: the goal, where there is one.
        const zv::heroe* h = s_.hero();
        const rt::kind_info* oni = w.kinds().find("oni");
        if (!h || !oni) return 0;
        auto body = h->bounds();
        double best = 0;
        w.each(*oni, [&](const rt::entity& e) {
            if (auto b = e.bounds(); b && body) best = frames_between(*body, *b);
        });
        return best;
    }

    std::vector<pad> path(int at) const {
        std::vector<int> chain;
        for (int n = at; nodes_[n].parent >= 0; n = nodes_[n].parent) chain.push_back(n);
        std::vector<pad> out;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const node& n = nodes_[*it];
            for (int f = 0; f < n.frames; ++f) out.push_back({actions[n.act].dir, actions[n.act].jump && f == 0});
        }
        return out;
    }

    // A node's saved state is kept while some child of it still has to be made from it.
    void release(int at) {
        node& n = nodes_[at];
        if (n.pending > 0 || n.state < 0 || n.released || at == 0) return;
        states_[n.state].reset();
        --live_;
        n.released = true;
    }

    // One more child of `at` has been made: with none left, its state is let go, or, when it has
    // none, its parent hears that it is done.
    void child_made(int at) {
        for (; at >= 0; at = nodes_[at].parent) {
            node& n = nodes_[at];
            if (--n.pending > 0) return;
            if (n.state != not_kept) {
                release(at);
                return;
            }
        }
    }

    // Puts the world in the state of expanded node `at`: its saved state, or that of the nearest
    // node above it that has one, played on down to it (a saved ancestor outlives every node under
    // it that has no state of its own, see child_made). Returns how many tries it played.
    int reach(int at) {
        std::vector<int> chain;
        for (; nodes_[at].state == not_kept; at = nodes_[at].parent) chain.push_back(at);
        s_.restore(*states_[nodes_[at].state]);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) play(actions[nodes_[*it].act], nodes_[*it].frames);
        return static_cast<int>(chain.size());
    }

    session& s_;
    const search_options& o_;
    const looks& looks_;
    const std::unordered_set<std::uint64_t>& banned_;
    std::size_t coins_ = 0;
    const guide_path* guide_ = nullptr;
    aim aim_ = aim::coin;
    std::vector<node> nodes_;
    std::vector<std::optional<zv::saved_game>> states_;
    std::size_t live_ = 0;  // saved states held
    std::unordered_set<std::uint64_t> seen_;
};

std::string where(const session& s) {
    std::ostringstream o;
    if (const zv::heroe* h = s.hero()) o << "the hero at (" << h->x << ", " << h->y << ")";
    o << ", " << s.coins_left() << " coin(s) left";
    s.world().each(*s.game().k.moneda1, [&](const rt::entity& c) { o << " (" << c.x << ", " << c.y << ")"; });
    return o.str();
}

// One stretch: the guide's way played in the real world, and where it does not hold, a search.
stretch_result stretch(session& s, const search_options& o, const looks& l,
                       const std::unordered_set<std::uint64_t>& banned, const zv::saved_game& start) {
    s.restore(start);
    const std::size_t coins = s.coins_left();
    stretch_search search(s, o, l, banned);
    std::optional<guide_path> guide = plan_guide(s, o.block, o.guide_nodes);
    std::vector<pad> way;
    if (guide) {
        way = guide->pads;
    } else if (coins == 0) {
        way.assign(static_cast<std::size_t>(o.wait * o.max_waits), pad{});  // stand, and let the level clear
    }
    if (!way.empty()) {
        std::vector<pad> played;
        bool taken = false;
        for (const pad& p : way) {
            s.frame(p);
            played.push_back(p);
            if (s.dead()) break;
            taken = taken || s.coins_left() < coins;
            if (!s.in_level() || (coins > 0 && taken && stands(s))) break;
        }
        if (!s.dead() && (taken || !s.in_level())) {
            zv::saved_game mid = s.save();
            stretch_result r;
            if (!s.in_level() || stands(s)) {
                r.found = true;
                r.level_left = !s.in_level();
                r.end = mid;
                r.end_key = l.key(s, true);
                if (banned.contains(r.end_key)) r.found = false;
            }
            // Taken on the way but not yet standing: only a place to stand is left to find.
            if (!r.found && s.in_level()) r = search.run(mid, coins, nullptr);
            if (r.found) {
                played.insert(played.end(), r.pads.begin(), r.pads.end());
                r.pads = std::move(played);
                return r;
            }
        }
    }
    return search.run(start, coins, guide ? &*guide : nullptr);
}

}  // namespace

search_result find_route(session& s, const search_options& o) {
    search_result out;
    looks l(s);
    std::size_t budget = o.total_expansions;
    // One stretch after another; a stretch that finds no way sends the one before it to look for
    // another end.
    std::function<bool(const zv::saved_game&, std::vector<pad>&)> solve = [&](const zv::saved_game& start,
                                                                              std::vector<pad>& pads) {
        std::unordered_set<std::uint64_t> banned;
        for (int attempt = 0; attempt <= o.retries; ++attempt) {
            if (out.expansions >= budget) {
                if (out.failure.empty()) out.failure = "gave up after " + std::to_string(out.expansions) + " tries";
                return false;
            }
            ++out.stretches;
            stretch_result r = stretch(s, o, l, banned, start);
            out.expansions += r.expansions;
            out.most_states = std::max(out.most_states, r.most_states);
            if (o.log) {
                s.restore(start);
                *o.log << "stretch from frame " << s.last_frame() << ", " << where(s) << ": "
                       << (r.found ? "found, " + std::to_string(r.pads.size()) + " frames" : "no way") << ", "
                       << r.expansions << " tries\n";
            }
            if (!r.found) {
                s.restore(start);
                out.failure = "no way found from " + where(s) + " (" + std::to_string(r.expansions) + " tries)";
                return false;
            }
            std::vector<pad> rest;
            if (r.level_left || solve(r.end, rest)) {
                pads.insert(pads.end(), r.pads.begin(), r.pads.end());
                pads.insert(pads.end(), rest.begin(), rest.end());
                return true;
            }
            banned.insert(r.end_key);
        }
        return false;
    };
    zv::saved_game start = s.save();
    std::int64_t first = s.last_frame() + 1;
    out.ok = solve(start, out.pads);
    if (out.ok) out.end_frame = first + static_cast<std::int64_t>(out.pads.size()) - 1;
    return out;
}

replay_result replay(session& s, const std::vector<pad>& pads, int extra_frames) {
    replay_result r;
    auto one = [&](const pad& p) {
        s.frame(p);
        if (s.dead() && !r.died) {
            r.died = true;
            r.death_frame = s.last_frame();
        }
        if (!s.in_level()) {
            r.cleared = true;
            r.end_frame = s.last_frame();
            return false;
        }
        r.end_frame = s.last_frame();
        return true;
    };
    for (const pad& p : pads)
        if (!one(p)) return r;
    for (int i = 0; i < extra_frames; ++i)
        if (!one({})) return r;
    return r;
}

}  // namespace route
