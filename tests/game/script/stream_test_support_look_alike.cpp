// The second of two classes named look_alike, each in its own anonymous
// namespace: g++ gives both the same type name, so the registry must key by
// type identity.
#include "game/script/class_registration.hpp"

namespace corvane::vantrel {
namespace {

class look_alike : public object {};
const savegame_class<look_alike> look_alike_registration("look_alike_there");

}  // namespace

object_ptr make_other_look_alike() { return object_ptr(new look_alike); }

}  // namespace corvane::vantrel
