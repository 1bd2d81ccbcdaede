// What the archive defines, by kind: the names a reference may use.
#pragma once

#include <map>
#include <set>
#include <string>

namespace corvane::content {

// A room is named "area/room".
enum class content_kind { tile_set, map, music, sound, item, missile, monster_type, cutscene, minimap, area, room };

// The tile sets the archive holds.
std::set<std::string> tile_set_names();

// "tile set", "monster type" and so on, for messages.
std::string kind_text(content_kind kind);

class content_names {
 public:
  // Files are listed from corvane::vantrel::resource_archive; items and
  // missiles come from their tables as the game parses them.
  content_names();

  bool has(content_kind kind, const std::string& name) const;
  // The rooms of an area file, empty for an area the archive lacks.
  const std::set<std::string>& rooms(const std::string& area) const;

 private:
  std::map<content_kind, std::set<std::string>> names;
  std::map<std::string, std::set<std::string>> area_rooms;
};

}  // namespace corvane::content
