// The player's settings: sections of keys with text values, held in memory
// and mirrored in the file "config" of the user data folder, which is read
// on first use and written whole after every change. Values mean nothing to
// the store; each reader parses its own and supplies its own default.
// Main thread only.
#pragma once

#include <map>
#include <ostream>
#include <string>

namespace corvane::vantrel::settings {

// Keys to values, both arbitrary bytes, in byte-wise order.
using section = std::map<std::string, std::string>;

// Loads the file on the first call of the run (only then, whether or not it
// could be read), then the section, inserted empty when missing; the
// insertion alone is not saved. References stay valid for the whole run:
// sections are never removed.
section& get_section(const std::string& name);

// The value, or "" when the key is absent. Never inserts.
std::string get(const section& s, const std::string& key);

// Stores the value and saves the whole store, also when nothing changed.
void set(section& s, const std::string& key, const std::string& value);

// Writes the whole store to the file. A file that cannot be written is
// logged and left as it was; the store keeps its values.
void save();

// Reads the file into the store, creating it empty when it is missing.
// Only get_section calls it.
void load();

// The pair lines of one section: key, "=", value and LF, in key order.
void write_section(std::ostream& out, const section& s);

// Tests only: an empty store that loads again on the next get_section.
void reset_for_tests();

}  // namespace corvane::vantrel::settings
