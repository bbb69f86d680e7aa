#pragma once
// Draw depths of every kind, in one table: lower is drawn on top.
//
// One-way planks set their own depth by where they stand, -(x + y) / 64: from 0 at the top left
// of the screen down to about -22 at its bottom right. Everything that moves or can be taken is
// drawn above that whole range, so that no plank ever covers the hero, a monster or a coin.
namespace zv::depth {

constexpr double screen = 1000;   // full-screen pictures of the front end, under everything
constexpr double decor = 150;     // plants, signs, lamps and pieces of backdrop, behind the terrain
constexpr double terrain = 100;   // walls, rock, the tiles of a level
constexpr double lava = terrain - 1;
constexpr double planks_lowest = -(910.0 + 512.0) / 64;  // the plank at the screen's bottom right
constexpr double touch_pads = -24;  // the on-screen pads: over the terrain and planks, under all that moves
constexpr double devices = -25;   // levers, teleporters, the floating box: over every plank
constexpr double coins = -30;
constexpr double coin_bits = coins - 1;
constexpr double monsters = -35;  // over the coins they steal, under the hero
constexpr double hero = -40;
constexpr double barriers = -45;  // lightning crosses the hero
constexpr double shots = -50;     // shots and rockets fly over the hero
constexpr double popups = -60;
constexpr double picture = 0;     // the title logo
constexpr double icons = -100;    // on-screen controls and buttons over everything of their scene
constexpr double banners = -1000;

static_assert(devices < planks_lowest, "devices stand over every plank");

}  // namespace zv::depth
