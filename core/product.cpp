#include "core/product.hpp"

namespace corvane {

const char* const product_title = "Ilvar's Doziz";
const char* const product_identifier = "ilvars_doziz";
const char* const product_version = "3.2.4";
// The web address follows the notice directly on the same line.
const char* const product_notice = "A single-player action-adventure game. No warranty of any kind. See ";
const char* const product_web_address = "https://ilvars-doziz.invalid/";

bool startup_hook() { return false; }
bool config_hook() { return false; }

}  // namespace corvane
