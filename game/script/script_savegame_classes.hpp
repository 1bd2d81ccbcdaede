// The script's own savegame classes, "list_object" and "string_object".
#pragma once

namespace corvane::vantrel {

// Does nothing; calling it links the file that registers the script's
// classes, which a static library would otherwise drop from a program that
// reads them without naming them.
void keep_script_savegame_classes();

}  // namespace corvane::vantrel
