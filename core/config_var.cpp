/*
 * Links the configuration variables into a list headed by `newest` and moves their values between
 * that list and text. Loading takes one by-name snapshot of the list, passes the file's lines to
 * parse_value, then the arguments to parse_override; saving walks a fresh snapshot. Snapshots hold
 * bare pointers, so no variable may be destroyed while one is in use.
 */
#include "core/config_var.hpp"

#include <optional>
#include <utility>

#include "core/config_file.hpp"
#include "util/command_line.hpp"
#include "util/log_format.hpp"

namespace corvane {

constinit config_var_base* config_var_base::newest = nullptr;

config_var_base::config_var_base(const char* name) : name_(name), next(newest) { newest = this; }

config_var_base::~config_var_base() {
  // `link` points at the pointer that leads to the current variable, so unlinking the head needs
  // no separate case.
  for (config_var_base** link = &newest; *link; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      return;
    }
  }
}

std::map<std::string, config_var_base*> config_var_map() {
  std::map<std::string, config_var_base*> vars;
  // Runs from newest to oldest, so an older variable overwrites a newer one of the same name.
  for (config_var_base* var = config_var_base::newest; var; var = var->next) vars[var->name_] = var;
  return vars;
}

bool parse_config_line(std::map<std::string, config_var_base*> vars, const std::string& line, bool is_override) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  const std::string name = line.substr(0, equals);
  const std::string value = line.substr(equals + 1);
  // An unknown name inserts a null entry, but only into this call's own copy of the map.
  config_var_base* var = vars[name];
  if (!var) {
    log_format(log_warning, "Unrecognized config variable: '%s'", name);
    // Already logged, so the caller must not report the line as illegal too.
    return true;
  }
  if (is_override)
    var->parse_override(value);
  else
    var->parse_value(value);
  return true;
}

void save_config() {
  log_format(log_info, "Saving configuration to %s...", config_file_path().to_string());
  log(log_debug, "Really saving configuration...");
  std::string text;
  for (const auto& [name, var] : config_var_map()) text += name + "=" + var->value_text() + "\n";
  write_config_file(text);
}

namespace {

void parse_config_text(const std::map<std::string, config_var_base*>& vars, const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    // Without a final line break this passes the end and stops the loop: for "a=1", end is 3 and
    // begin becomes 4.
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!parse_config_line(vars, line, false)) log_format(log_warning, "Illegal line in config file: '%s'", line);
  }
}

}  // namespace

void load_config() { load_config(command_line_arguments()); }

void load_config(const std::vector<std::string>& arguments) {
  const std::map<std::string, config_var_base*> vars = config_var_map();
  const std::optional<std::string> text = read_config_file();
  log(log_info, "Parsing config file...");
  if (text)
    parse_config_text(vars, *text);
  else
    save_config();
  // Overrides come last, so they win over the file and are never saved into
  // a file made just now. The program path is not an override.
  for (std::size_t i = 1; i < arguments.size(); ++i) parse_config_line(vars, arguments[i], true);
}

}  // namespace corvane
