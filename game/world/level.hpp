// One room of an area, as the game state sees it while the room is played.
#pragma once

#include <cstdint>
#include <string>

namespace corvane::vantrel {

class TileMap;

class Level {
 public:
  // Bits of flags.
  static constexpr std::uint8_t overland = 1;
  static constexpr std::uint8_t wraps_horizontally = 2;
  static constexpr std::uint8_t wraps_vertically = 4;

  // The playfield; not owned (the map cache keeps it alive for the run).
  TileMap* map = nullptr;
  std::uint8_t flags = 0;
  std::string music;  // the room's song; empty for none
};

}  // namespace corvane::vantrel
