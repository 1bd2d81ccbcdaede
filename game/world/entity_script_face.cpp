// What scripts can ask of and set on every entity, by the name's id.
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

value entity::call_method(qstring name, const std::vector<value>& args) {
  switch (name.id()) {
    case names::id_x:
      return pixel_x();
    case names::id_y:
      return pixel_y();
    case names::id_die:
      alive_ = false;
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
      // Every open bubble goes; the new one, from two arguments on, waits for
      // the speech-bubble window to exist.
      game::current().speech_bubbles.clear();
      return {};
    default:
      return object::call_method(name, args);
  }
}

void entity::set_attribute(qstring name, value v) {
  switch (name.id()) {
    case names::id_x:
      set_x(v.to_int());
      return;
    case names::id_y:
      set_y(v.to_int());
      return;
    case names::id_flag_id:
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
