// The per-user configuration folder: the log files, the settings file, the
// savegames and the configuration-variable file live there. It is the folder
// of the first "config-dir" option that has a value, joined with the product
// title, or else SDL's preferences folder for "Corvane" and the title; when
// it cannot be created, the working folder at start-up. It is decided once
// per process and never recomputed.
//
// SDL's folder ends with "/", and the native form keeps it; the virtual
// path drops it (a native name makes no empty component), so texts built
// from get_config_path never hold "//".
#pragma once

#include <string>

#include "util/fs/path.hpp"
#include "util/native_path.hpp"
#include "util/option_table.hpp"

namespace corvane {

// The folder for `title` without creating it; only the parent chain of an
// option value is made. Reads the program's "config-dir" options.
path_t find_config_dir(const std::string& title);
// As above, from the given values of "config-dir" (one per occurrence).
path_t find_config_dir(const option_values& config_dir_values, const std::string& title);

// Decides, creates and stores the folder; the body runs at most once, its
// once-flag set before any work, so a failure that leaves it (the option's
// parent chain cannot be made) keeps the starting folder for good. The
// identifier is not used.
void init_config_dir(const std::string& identifier, const std::string& title);
// The stored folder; the first call decides it for the product.
const path_t& get_config_dir();
// The folder as a virtual path, made at the first call from the folder as it
// then stands: called before get_config_dir, it names the starting folder
// for the rest of the run.
const fs::path& get_config_path();

// The folder of another product title, computed once per title; made by
// nothing beyond find_config_dir.
const fs::path& get_config_path_for(const std::string& title);
// The "shared" folder beside the product's files.
const fs::path& get_shared_path();

}  // namespace corvane
