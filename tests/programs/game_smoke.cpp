// Child program of the entry function's tests: the game's main with the run
// loop on a manual clock, the window forced active, and input scripted by
// the environment variable CORVANE_SMOKE_SCRIPT:
//   quit   once the title screen runs, a held key opens the title menu and
//          Up and Return choose its last entry; the frame with the menu down
//          is written as "game-title-menu.png" into the build tree, and the
//          window's title into "window_title.txt" beside this program
//   close  once the title screen or a window (a text box) runs, the window
//          of the program is closed
// Without a script nothing is pressed. Any run still going after many
// ticks has its window closed, so a broken game cannot hang its test.
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/runner.hpp"
#include "core/serialization/process_services.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/window.hpp"
#include "game/world/game_main.hpp"
#include "game/world/title_screen.hpp"
#include "support/ui_harness.hpp"

namespace {

using namespace corvane::vantrel;

constexpr int give_up_after_updates = 20000;
// A pulldown slides in for up to about 30 ticks before it takes keys.
constexpr int menu_settle_updates = 60;

std::string beside_program(const std::string& name) {
  char* base = SDL_GetBasePath();
  const std::string folder = base ? base : "";
  SDL_free(base);
  return folder + name;
}

// The first window SDL knows; this program opens one at a time.
std::string window_title_now() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(w);
  return "<no window>";
}

bool title_screen_on_top() {
  return !interaction_stack.empty() && dynamic_cast<IntroInteraction*>(interaction_stack.back()) != nullptr;
}

class smoke_script {
 public:
  explicit smoke_script(std::string script) : script(std::move(script)) {
    seams::event_hook = [this](int update) { on_update(update); };
    seams::menu_hook = [this](const std::string&, const menu_list&) { on_menu(); };
    clock.on_frame = [this] { on_frame(); };
  }
  smoke_script(const smoke_script&) = delete;
  smoke_script& operator=(const smoke_script&) = delete;
  ~smoke_script() {
    seams::event_hook = nullptr;
    seams::menu_hook = nullptr;
  }

 private:
  void push(int update, const SDL_Event& e) { pending[update].push_back(e); }
  void tap(int update, int key) {
    push(update, testing::key_down(key));
    push(update + 1, testing::key_up(key));
  }

  void on_update(int update) {
    if (!started && script == "close" && !interaction_stack.empty() &&
        seams::content_taking_input(*interaction_stack.back())) {
      started = true;
      push(update, testing::quit_request());
    }
    if (!started && title_screen_on_top()) {
      started = true;
      if (script == "quit") tap(update, Input::default_keys[action_select][0]);
      if (script == "close") push(update, testing::quit_request());
    }
    if (update == give_up_after_updates) push(update, testing::quit_request());
    const auto due = pending.find(update);
    if (due == pending.end()) return;
    for (SDL_Event e : due->second) SDL_PushEvent(&e);
    pending.erase(due);
  }

  void on_menu() {
    if (script != "quit" || menu_opened_at >= 0) return;
    menu_opened_at = seams::finished_input_updates;
    tap(menu_opened_at + menu_settle_updates, SDLK_UP);
    tap(menu_opened_at + menu_settle_updates + 4, SDLK_RETURN);
  }

  void on_frame() {
    if (clock.captured && !written) {
      written = true;
      testing::write_frame_png(*clock.captured, "game-title-menu.png");
      std::ofstream(beside_program("window_title.txt")) << window_title_now();
    }
    if (menu_opened_at >= 0 && !clock.captured &&
        seams::finished_input_updates >= menu_opened_at + menu_settle_updates - 2)
      clock.capture_next = true;
  }

  std::string script;
  testing::manual_clock clock;
  std::map<int, std::vector<SDL_Event>> pending;
  bool started = false;
  int menu_opened_at = -1;
  bool written = false;
};

}  // namespace

int main(int argc, char** argv) {
  corvane::keep_serialization_services();
  const char* script = std::getenv("CORVANE_SMOKE_SCRIPT");
  const smoke_script run(script ? script : "");
  return corvane::run_main(argc, argv, &corvane::vantrel::game_main);
}
