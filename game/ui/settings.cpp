#include "game/ui/settings.hpp"

#include <sstream>

#include "game/ui/user_data_directory.hpp"
#include "util/durable_file.hpp"
#include "util/log.hpp"
#include "util/log_format.hpp"
#include "util/regular_file.hpp"

namespace corvane::vantrel::settings {

namespace {

// Section names to sections, in byte-wise order.
std::map<std::string, section> store;
// Set by the first get_section before it loads, also when the file could
// not be read: the file is tried once per run.
bool loaded = false;

path_t config_file() { return user_data_directory() / "config"; }

// The whole file as raw bytes; false when it does not open or is not a
// regular file.
bool read_bytes(const path_t& file, std::string& out) { return read_regular_file(file, out) == regular_read::done; }

// CR LF and bare CR become LF, then the text splits at LF; a text after the
// last LF is a last line. Each line goes to `take` as it is found rather
// than into a list, which for a file of empty lines would cost dozens of
// times its size.
template <typename TakeLine>
void for_each_line(const std::string& text, TakeLine&& take) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\r' || c == '\n') {
      take(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) take(line);
}

bool is_header(const std::string& line) { return line.size() > 1 && line.front() == '[' && line.back() == ']'; }

// Stores the file's pairs; true when it stored at least one.
bool store_pairs(const std::string& text) {
  bool stored = false;
  std::string current;
  for_each_line(text, [&](const std::string& line) {
    if (line.empty()) return;
    if (is_header(line)) {
      current = line.substr(1, line.size() - 2);
      return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      log_format(log_error, "Invalid line in config file: '%s'", line);
      return;
    }
    store[current][line.substr(0, equals)] = line.substr(equals + 1);
    stored = true;
  });
  return stored;
}

}  // namespace

section& get_section(const std::string& name) {
  if (!loaded) {
    loaded = true;
    load();
  }
  return store[name];
}

std::string get(const section& s, const std::string& key) {
  const auto found = s.find(key);
  return found == s.end() ? std::string() : found->second;
}

void set(section& s, const std::string& key, const std::string& value) {
  s[key] = value;
  save();
}

void write_section(std::ostream& out, const section& s) {
  for (const auto& [key, value] : s) out << key << '=' << value << '\n';
}

void save() {
  std::ostringstream text;
  for (const auto& [name, pairs] : store) {
    text << '[' << name << "]\n";
    write_section(text, pairs);
    text << '\n';
  }
  try {
    replace_file_durably(config_file(), text.str());
  } catch (const replace_error&) {
    log(log_error, "Unable to open config file for writing.");
  }
}

void load() {
  const path_t file = config_file();
  std::string text;
  if (!read_bytes(file, text)) {
    log(log_warning, "Config file not found.  Attempting to create...");
    create_or_empty_file(file);
    if (!read_bytes(file, text)) {
      log(log_error, "Unable to open config file for reading.");
      return;
    }
  }
  // One save for the whole file rather than one per pair: the content is
  // the same, and an unwritable file logs its error once.
  if (store_pairs(text)) save();
}

void reset_for_tests() {
  store.clear();
  loaded = false;
}

}  // namespace corvane::vantrel::settings
