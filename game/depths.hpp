#pragma once
// Draw depths of every kind, in one table: lower is drawn on top.
namespace zv::depth {

constexpr double screen = 1000;   // full-screen pictures of the front end, under everything
constexpr double terrain = 100;   // walls, rock, the tiles of a level
constexpr double lava = terrain - 1;
constexpr double touch_pads = 11;  // the on-screen pads: over the terrain, under everything that moves
constexpr double coins = 10;
constexpr double coin_bits = coins - 1;
constexpr double monsters = 5;    // over the coins they steal, under the hero
constexpr double hero = 0;
constexpr double picture = 0;     // the title logo
constexpr double shots = -10;     // shots and rockets fly over the hero
constexpr double popups = -50;
constexpr double icons = -100;    // on-screen controls and buttons over everything of their scene
constexpr double banners = -1000;

}  // namespace zv::depth
