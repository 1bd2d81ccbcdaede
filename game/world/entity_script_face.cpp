// What scripts can ask of and set on every entity, by the name's id.
#include <utility>

#include <boost/make_shared.hpp>

#include "game/script/script_arguments.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/speech_bubble.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

namespace {

// The arguments of "speak": text, colour [, listener, code [, answer...]].
constexpr std::size_t first_answer = 4;

}  // namespace

// The number of arguments decides: fewer than two only close the open bubbles, two or three give a
// plain bubble with no listener and code 0, and four or more add the listener, the code and any
// answers.
void entity::speak(const std::vector<value>& args) {
  entity_ptr listener;
  int code = 0;
  std::vector<std::string> answers;
  if (args.size() >= first_answer) {
    // An object that is not an entity casts to null, which leaves the bubble without a listener.
    listener = dynamic_cast<entity*>(args[2].object_ref().get());
    code = args[3].to_int();
    answers = menu_entries_from(args, first_answer);
  }
  // Converted before the list changes, so a bad colour leaves it alone.
  const int colour = args.size() >= 2 ? args[1].to_int() : 0;
  auto& bubbles = game::current().speech_bubbles;
  bubbles.clear();
  if (args.size() < 2) return;
  // The reference count is part of the object, so an owning pointer can be made from this.
  bubbles.push_back(boost::make_shared<speech_bubble>(entity_ptr(this), 0, 0, args[0].to_string(), colour, false,
                                                      listener, code, std::move(answers)));
}

// Positions and edges are answered in whole pixels: an x_ of 15 reads as 1.
value entity::call_method(qstring name, const std::vector<value>& args) {
  switch (name.id()) {
    case names::id_x:
      return pixel_x();
    case names::id_y:
      return pixel_y();
    case names::id_die:
      // Leaves the level flag as it is, whereas "deactivate" in this class also clears it.
      mark_dead();
      return {};
    case names::id_left:
      return pixel_x() - hot_spot_x();
    case names::id_top:
      return pixel_y() - hot_spot_y();
    case names::id_right:
      return right();
    case names::id_bottom:
      return bottom();
    case names::id_flag_id:
      return flag_id_;
    case names::id_flag:
      return flag() ? 1 : 0;
    case names::id_deactivate:
      deactivate();
      return {};
    case names::id_alignment:
      return alignment();
    case names::id_class_name:
      return make_string("");
    case names::id_speak:
      speak(args);
      return {};
    default:
      return object::call_method(name, args);
  }
}

// Writing back an x that was just read drops the fraction: 15 reads as 1 and is stored as 8.
void entity::set_attribute(qstring name, value v) {
  switch (name.id()) {
    case names::id_x:
      set_x(v.to_int());
      return;
    case names::id_y:
      set_y(v.to_int());
      return;
    case names::id_flag_id:
      // An id of 0 or more also raises its flag, so a script that wants it clear must set "flag"
      // after "flag_id".
      set_flag_id(v.to_int());
      return;
    case names::id_flag:
      set_flag(static_cast<bool>(v));
      return;
    default:
      object::set_attribute(name, v);
  }
}

}  // namespace corvane::vantrel
