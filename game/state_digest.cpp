/*
 * Folds one frame's state into a running MD5. The bytes are gathered in a buffer that starts with
 * the previous digest, so a difference in one frame carries on into the digests after it. Entities
 * go in by the order of the world's list, so that order counts as part of the behaviour.
 */
#include "game/state_digest.hpp"

#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "runtime/md5.hpp"

namespace zv {

namespace {

// Numbers go in as their bytes, so that no change is lost to printing.
template <class T> requires std::is_arithmetic_v<T> void put(std::string& b, T v) {
    // These are the host's own bytes, so the digest depends on the machine's byte order.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    b.append(bytes, sizeof(T));
}

void put_text(std::string& b, std::string_view s) {
    // The length in front keeps neighbours apart: ab then c differs from a then bc.
    put(b, static_cast<std::uint32_t>(s.size()));
    b.append(s);
}

}  // namespace

void state_digest::fold(const game& g) {
    std::string& b = buf_;
    b.clear();
    b += md5_;
    put(b, g.w.frame());
    put_text(b, g.w.scene_name());
    const globals& v = g.v;
    for (long long n : {(long long)v.estado, (long long)v.nivel, (long long)v.musica, v.num_ejecuciones,
                        (long long)v.gamepad_device, (long long)v.puntos, (long long)v.nivel_superado,
                        (long long)v.rayo, (long long)v.minutospasados, v.score})
        put(b, n);
    nlohmann::json vars;
    for (const auto& owned : g.w.entities()) {
        const rt::entity& e = *owned;
        if (!e.alive()) continue;
        put(b, e.id());
        put_text(b, e.kind().name);
        for (double d : {e.x, e.y, e.xprevious, e.yprevious, e.image_index, e.image_speed, e.image_xscale,
                         e.image_yscale, e.image_angle, e.image_alpha, e.depth, e.hspeed, e.vspeed, e.gravity,
                         e.friction})
            put(b, d);
        put_text(b, e.sprite ? std::string_view(e.sprite->name) : std::string_view());
        put(b, e.visible);
        for (int t = 0; t < 3; ++t) put(b, e.timer(t));
        vars = nlohmann::json::object();
        e.vars(vars);
        // nlohmann::json sorts an object's keys, so the text does not depend on the order in which
        // they were added.
        if (!vars.empty()) put_text(b, vars.dump());
    }
    md5_ = rt::md5_hex(b);
    ++frames_;
}

}  // namespace zv
