#include "game/world/play_cutscene.hpp"

#include <stdexcept>

#include "game/ui/resource_archive.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/cutscene_interaction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

// Runs however the scene ends: its actors go and the earlier level is
// current again. The caller enters a level next, so the earlier objects
// are not brought back.
class world_restore {
 public:
  explicit world_restore(const CutsceneInteraction& scene) : scene(scene) {}
  world_restore(const world_restore&) = delete;
  world_restore& operator=(const world_restore&) = delete;
  ~world_restore() {
    game::clear_objects();
    game::set_current_level(scene.saved_level);
  }

 private:
  const CutsceneInteraction& scene;
};

}  // namespace

void play_cutscene(const std::string& name, bool preview) {
  // Scripts name cutscenes: none may reach another folder.
  if (!is_plain_name(name)) throw std::runtime_error(refused_name_message("Cutscene", name));
  game::disable_auto_save();
  game::current().speech_bubbles.clear();
  stop_music();
  const std::string text = resource_archive.read_text("cutscenes/" + name + ".txt");
  CutsceneInteraction scene(text, preview);
  game::set_current_level(nullptr);
  game::set_view(0, 0);
  game::clear_objects();
  {
    const world_restore restore(scene);
    run_interaction(scene);
  }
  game::current().speech_bubbles.clear();
  game::enable_auto_save();
}

}  // namespace corvane::vantrel
