// The product's constants and the build hooks shared by the start-up code.
#pragma once

namespace corvane {

extern const char* const product_title;
extern const char* const product_identifier;
extern const char* const product_version;
extern const char* const product_notice;
extern const char* const product_web_address;

// Returning true makes the runner end at once with status 0.
bool startup_hook();
// Chooses the variant of the "shared" folder of the configuration folder.
bool config_hook();

}  // namespace corvane
