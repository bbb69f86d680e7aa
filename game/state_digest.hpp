#pragma once
// A running digest of a run: after each frame's simulation, everything the frame left in the
// world (every live entity's built-in properties, timers and own variables, the scene, the game
// globals and the score) is folded into one MD5. Two runs end in the same digest only if they
// behaved alike in every frame, so a stored digest shows any change of behaviour.
#include <cstdint>
#include <string>

#include "game/game.hpp"

namespace zv {

class state_digest {
public:
    void fold(const game& g);
    const std::string& hex() const { return md5_; }  // 32 hexadecimal digits; empty before the first frame
    std::int64_t frames() const { return frames_; }

private:
    std::string md5_;
    std::string buf_;  // kept for its capacity
    std::int64_t frames_ = 0;
};

}  // namespace zv
