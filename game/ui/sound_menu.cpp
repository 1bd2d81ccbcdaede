/*
 * Runs a small menu whose choices flip the sound registry's switches and save them. The registry
 * holds the state: the labels are built from it, so the list has to be rebuilt after each flip.
 */
#include "game/ui/sound_menu.hpp"

#include <string>
#include <vector>

#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"

namespace corvane::vantrel {

namespace {

constexpr int window_width = 320;
constexpr int window_height = 48;

const char* on_off(bool on) { return on ? "on" : "off"; }

void store_switch(const char* key, bool on) { settings::set(settings::get_section("audio"), key, on_off(on)); }

std::vector<std::string> sound_menu_labels() {
  return {std::string("Sound effects: ") + on_off(sound_effects_on()), std::string("Music: ") + on_off(music_on())};
}

}  // namespace

void ConfigMenuInteraction::draw(int x, int y) { list.draw(x, y); }

int ConfigMenuInteraction::step() {
  const int r = list.step();
  // Zero and negative results pass through unchanged; only a positive one is a choice.
  if (r <= 0) return r;
  if (list.selected == 0) {
    switch_sound_effects(!sound_effects_on());
    store_switch("effects", sound_effects_on());
  } else {
    switch_music(!music_on());
    store_switch("music", music_on());
  }
  rebuild();
  return 0;
}

void ConfigMenuInteraction::rebuild() {
  list = menu_list(sound_menu_labels(), list.selected);
}

void configure_sound() {
  ConfigMenuInteraction window;
  window.frame_style = 0;
  // Needed before the run, since draw and step go straight to the list.
  window.rebuild();
  run_pulldown_window(window, window_width, window_height);
}

}  // namespace corvane::vantrel
