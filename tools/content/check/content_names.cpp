/*
 * Collects the names that references may use, so that a checker can ask whether one exists. The
 * constructor does the reading: file listings give most kinds, the parsed item and missile tables
 * give two more, and the rooms come from loading each listed area. Later lookups touch only these
 * sets, so a name added to the archive afterwards is not seen.
 */
#include "tools/content/check/content_names.hpp"

#include <vector>

#include "game/actors/item_data.hpp"
#include "game/actors/missile_data.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/world/area.hpp"

namespace corvane::content {

namespace {

using vantrel::resource_archive;

// The names of the files below `folder` ending in `extension`, without either.
std::set<std::string> file_names(const std::string& folder, const std::string& extension) {
  std::set<std::string> found;
  for (const std::string& path : resource_archive.list(folder + "/")) {
    const std::size_t start = folder.size() + 1;
    // The size test demands a non-empty name and keeps the subtraction below from wrapping; the
    // slash test drops files in subfolders. With folder "maps", start is 5, and
    // "maps/cave.vantrel_map" gives "cave".
    if (path.size() > start + extension.size() && path.ends_with(extension) &&
        path.find('/', start) == std::string::npos)
      found.insert(path.substr(start, path.size() - start - extension.size()));
  }
  return found;
}

std::string text_or_empty(const std::string& path) {
  return resource_archive.exists(path) ? resource_archive.read_text(path) : std::string();
}

}  // namespace

std::set<std::string> tile_set_names() { return file_names("tilesets", ".vantrel_tileset"); }

std::string kind_text(content_kind kind) {
  switch (kind) {
    case content_kind::tile_set: return "tile set";
    case content_kind::map: return "map";
    case content_kind::music: return "song";
    case content_kind::sound: return "sound";
    case content_kind::item: return "item";
    case content_kind::missile: return "missile";
    case content_kind::monster_type: return "monster type";
    case content_kind::cutscene: return "cutscene";
    case content_kind::minimap: return "minimap";
    case content_kind::area: return "area";
    case content_kind::room: return "room";
  }
  return "name";
}

content_names::content_names() {
  names[content_kind::tile_set] = tile_set_names();
  names[content_kind::map] = file_names("maps", ".vantrel_map");
  names[content_kind::music] = file_names("music", ".it");
  names[content_kind::sound] = file_names("sounds", ".opus");
  names[content_kind::monster_type] = file_names("monsters", ".txt");
  names[content_kind::cutscene] = file_names("cutscenes", ".txt");
  names[content_kind::minimap] = file_names("minimaps", ".txt");
  names[content_kind::area] = file_names("areas", ".txt");
  for (const vantrel::item_type& item : vantrel::parse_item_data(text_or_empty("items.txt")))
    names[content_kind::item].insert(item.name);
  const vantrel::missile_data missiles(text_or_empty("missiles.txt"));
  for (const auto& [name, index] : missiles.indices) names[content_kind::missile].insert(name);
  // Needs the area names filled in above. An area without rooms gets no entry here, which rooms()
  // answers with its empty set.
  for (const std::string& area : names[content_kind::area])
    for (const auto& [room, range] : vantrel::get_area(area)->rooms) area_rooms[area].insert(room);
}

bool content_names::has(content_kind kind, const std::string& name) const {
  // Rooms are kept per area, not in `names`, so "caverns/hall" is split at its first slash and
  // "hall" sought among the rooms of "caverns". A name without a slash is no room.
  if (kind == content_kind::room) {
    const std::size_t slash = name.find('/');
    return slash != std::string::npos && rooms(name.substr(0, slash)).contains(name.substr(slash + 1));
  }
  const auto found = names.find(kind);
  return found != names.end() && found->second.contains(name);
}

const std::set<std::string>& content_names::rooms(const std::string& area) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::set<std::string> none;
  const auto found = area_rooms.find(area);
  return found == area_rooms.end() ? none : found->second;
}

}  // namespace corvane::content
