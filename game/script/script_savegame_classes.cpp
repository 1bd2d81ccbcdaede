/*
 * Registers the two classes by defining one namespace-scope constant for each, whose
 * initialization does the work without any call from here.
 */
#include "game/script/script_savegame_classes.hpp"

#include "game/script/class_registration.hpp"
#include "game/script/list_object.hpp"
#include "game/script/string_object.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<list_object> list_registration("list_object");
const savegame_class<string_object> string_registration("string_object");

}  // namespace

void keep_script_savegame_classes() {}

}  // namespace corvane::vantrel
