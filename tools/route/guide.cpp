#include "tools/route/guide.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <unordered_set>

#include "tools/route/lethal.hpp"

namespace route {

namespace {

constexpr std::size_t max_landing_nodes = 20000;
// A frame spent near a hazard costs more than one frame, so that the way keeps its distance where
// it can (the figures of a level tell how close its way must pass). Within `wary` pixels of the
// hit box, up to `fear` frames more.
constexpr double wary = 40, fear = 1;

// The guide's best-first search leans on its estimate (1 would give the shortest ways, at many
// times the cost on levels whose nearest coin lies behind a long way round).
constexpr double greed = 1.5;

struct hero_state {
    double x, y, vspd;
    int salto_num;
};

struct action {
    int dir;
    bool jump;  // pressed in the block's first frame
};
constexpr std::array<action, 6> actions{{{0, false}, {1, false}, {-1, false}, {0, true}, {1, true}, {-1, true}}};

// Tries that leave the hero within 2 pixels of one another, with the same speed and jumps,
// count as one: the guide only has to show the way, the real world plays it exactly.
std::uint64_t key_of(const hero_state& s) {
    auto two = [](double v) { return static_cast<std::uint64_t>(std::lround(std::floor(v / 2)) + 4096); };
    return ((two(s.x) * 8192 + two(s.y)) * 16384 + static_cast<std::uint64_t>(std::lround(s.vspd * 100) + 8192)) * 4 +
           static_cast<std::uint64_t>(s.salto_num & 3);
}

struct target {
    rt::box b;
    bool body;  // the goal meets the hero's body; coins its hit box
};

// The terrain of the session's world and a hero that moves over it.
class terrain_world {
public:
    explicit terrain_world(const session& s)
        : w_(s.world().kinds(), s.world().sprites(), quiet_), g_(w_, s.game().s, s.game().launch, rt::all_of(svc_)) {
        w_.set_game(g_);
        w_.trace_entities(false);
        g_.v.vivo = g_.v.estado = 1;
        g_.v.musica = 0;
        const zv::game& real = s.game();
        const std::vector<bool> lethal = lethal_kinds(s.world().kinds());
        for (const auto& owned : s.world().entities()) {
            const rt::entity& e = *owned;
            if (!e.alive()) continue;
            if (e.is(*real.k.solidos) || e.is(*real.k.roca) || e.is(*real.k.jumpthru)) {
                rt::entity& t = w_.create(e.kind(), e.x, e.y);
                t.image_xscale = e.image_xscale;
                t.image_yscale = e.image_yscale;
                t.image_angle = e.image_angle;
                t.sprite = e.sprite;
            } else if (lethal[e.kind().index] && e.kind().fixed) {
                if (auto b = e.bounds()) hazards_.push_back(*b);
            }
        }
        const zv::heroe* h = s.hero();
        hero_ = &w_.create<zv::heroe>(h->x, h->y);
        hero_->moves = h->moves;
        hero_->image_xscale = h->image_xscale;
        const rt::entity* hit = s.world().first(*real.k.mascara_heroe_enemigos);
        rt::box hb = hit ? hit->sprite->bbox : rt::box{};
        if (hit) {
            hit_ = {(hb.left - hit->sprite->origin_x) * hit->image_xscale, (hb.top - hit->sprite->origin_y) * hit->image_yscale,
                    (hb.right - hit->sprite->origin_x) * hit->image_xscale,
                    (hb.bottom - hit->sprite->origin_y) * hit->image_yscale};
            if (hit_.left > hit_.right) std::swap(hit_.left, hit_.right);
        }
    }

    // One frame of the hero's own update; false if it ends in a hazard.
    bool frame(hero_state& s, int dir, bool jump) {
        hero_->x = s.x, hero_->y = s.y, hero_->vspd = s.vspd, hero_->salto_num = s.salto_num;
        rt::input& in = w_.in();
        in.begin_frame();
        for (rt::key k : {rt::key::up, rt::key::left, rt::key::right}) in.apply({rt::input_event::type::key_up, k});
        if (jump) in.apply({rt::input_event::type::key_down, rt::key::up});
        if (dir != 0) in.apply({rt::input_event::type::key_down, dir > 0 ? rt::key::right : rt::key::left});
        in.end_events();
        hero_->on_update(g_);
        s = {hero_->x, hero_->y, hero_->vspd, hero_->salto_num};
        rt::box b = hit_box(s);
        for (const rt::box& l : hazards_)
            if (b.overlaps(l)) return false;
        return true;
    }

    // What a frame with the hero there costs, hazards near it counted.
    double cost(const hero_state& s) const {
        rt::box b = hit_box(s);
        double nearest = wary;
        for (const rt::box& h : hazards_) {
            double dx = std::max({h.left - b.right, 0.0, b.left - h.right});
            double dy = std::max({h.top - b.bottom, 0.0, b.top - h.bottom});
            if (dx < nearest && dy < nearest) nearest = std::min(nearest, std::hypot(dx, dy));
        }
        return 1 + fear * (wary - nearest) / wary;
    }

    rt::box hit_box(const hero_state& s) const { return {s.x + hit_.left, s.y + hit_.top, s.x + hit_.right, s.y + hit_.bottom}; }
    rt::box body(const hero_state& s) const { return *hero_->box_at(s.x, s.y); }

private:
    rt::headless_sound quiet_;
    rt::quiet_services svc_;
    rt::world w_;
    zv::game g_;
    zv::heroe* hero_ = nullptr;
    std::vector<rt::box> hazards_;
    rt::box hit_;
};

class planner {
public:
    planner(terrain_world& t, int block, std::size_t max_nodes, std::vector<target> targets)
        : t_(t), block_(block), max_nodes_(max_nodes), targets_(std::move(targets)) {}

    bool touches(const hero_state& s) const {
        for (const target& g : targets_)
            if ((g.body ? t_.body(s) : t_.hit_box(s)).overlaps(g.b)) return true;
        return false;
    }

    // Best-first (frames so far plus the fewest frames the nearest target could still take) to
    // the first block that touches a target and after which the hero can come to stand.
    std::optional<std::vector<action>> to_nearest(const hero_state& start) {
        struct node {
            hero_state s;
            int parent;
            action a;
            double cost;  // frames so far, those near hazards counted more
        };
        auto estimate = [&](const hero_state& s) {
            double best = 1e18;
            for (const target& g : targets_) {
                double dx = std::max({g.b.left - s.x, 0.0, s.x - g.b.right});
                double dy = std::max({g.b.top - s.y, 0.0, s.y - g.b.bottom});
                best = std::min(best, std::max(dx / 4, dy / 13));
            }
            return best;
        };
        std::vector<node> nodes{{start, -1, {}, 0}};
        std::unordered_set<std::uint64_t> seen{key_of(start)};
        using item = std::pair<double, int>;
        std::priority_queue<item, std::vector<item>, std::greater<>> open;
        open.push({estimate(start), 0});
        while (!open.empty() && nodes.size() < max_nodes_) {
            int at = open.top().second;
            open.pop();
            for (const action& a : actions) {
                hero_state s = nodes[at].s;
                bool alive = true, hit = false;
                double cost = nodes[at].cost;
                for (int f = 0; f < block_ && alive; ++f) {
                    alive = t_.frame(s, a.dir, a.jump && f == 0);
                    hit = hit || touches(s);
                    cost += t_.cost(s);
                }
                if (!alive) continue;
                // A coin taken in a jump that can only end in lava is no way to take it.
                std::optional<std::vector<action>> down;
                if (hit && !(down = landing(s))) hit = false;
                bool fresh = seen.insert(key_of(s)).second;
                if (!fresh && !hit) continue;
                nodes.push_back({s, at, a, cost});
                int n = static_cast<int>(nodes.size()) - 1;
                if (hit) {
                    std::vector<action> path;
                    for (; nodes[n].parent >= 0; n = nodes[n].parent) path.push_back(nodes[n].a);
                    std::reverse(path.begin(), path.end());
                    path.insert(path.end(), down->begin(), down->end());
                    return path;
                }
                open.push({cost + greed * estimate(s), n});
            }
        }
        return std::nullopt;
    }

    // A way for the hero to come to stand somewhere from here (none if it already stands).
    std::optional<std::vector<action>> landing(const hero_state& from) {
        if (from.vspd == 0 && from.salto_num == 1) return std::vector<action>{};
        struct node {
            hero_state s;
            int parent;
            action a;
        };
        std::vector<node> open{{from, -1, {}}};
        std::unordered_set<std::uint64_t> seen;
        for (std::size_t i = 0; i < open.size() && i < max_landing_nodes; ++i) {
            for (const action& a : actions) {
                hero_state s = open[i].s;
                bool alive = true;
                for (int f = 0; f < block_ && alive; ++f) alive = t_.frame(s, a.dir, a.jump && f == 0);
                if (!alive) continue;
                bool stands = s.vspd == 0 && s.salto_num == 1;
                if (!stands && !seen.insert(key_of(s)).second) continue;
                open.push_back({s, static_cast<int>(i), a});
                if (stands) {
                    std::vector<action> path;
                    for (int n = static_cast<int>(open.size()) - 1; open[n].parent >= 0; n = open[n].parent)
                        path.push_back(open[n].a);
                    return std::vector<action>(path.rbegin(), path.rend());
                }
            }
        }
        return std::nullopt;
    }

private:
    terrain_world& t_;
    int block_;
    std::size_t max_nodes_;
    std::vector<target> targets_;
};

}  // namespace

std::optional<guide_path> plan_guide(const session& s, int block, std::size_t max_nodes) {
    const zv::heroe* h = s.hero();
    const zv::game& g = s.game();
    if (!h || g.v.estado != g.v.vivo) return std::nullopt;
    std::vector<target> targets;
    s.world().each(*g.k.moneda1, [&](const rt::entity& c) {
        if (auto b = c.bounds()) targets.push_back({*b, false});
    });
    if (targets.empty())
        if (const rt::kind_info* oni = s.world().kinds().find("oni"))
            s.world().each(*oni, [&](const rt::entity& e) {
                if (auto b = e.bounds()) targets.push_back({*b, true});
            });
    if (targets.empty()) return std::nullopt;

    terrain_world t(s);
    planner p(t, block, max_nodes, targets);
    hero_state start{h->x, h->y, h->vspd, h->salto_num};
    auto path = p.to_nearest(start);
    if (!path) return std::nullopt;
    guide_path out;
    hero_state at = start;
    for (const action& a : *path)
        for (int f = 0; f < block; ++f) {
            out.pads.push_back({a.dir, a.jump && f == 0});
            t.frame(at, a.dir, a.jump && f == 0);
            out.hit_box.push_back(t.hit_box(at));
        }
    return out;
}

}  // namespace route
