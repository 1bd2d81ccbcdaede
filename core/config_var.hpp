// Configuration variables: objects that register themselves by name, read
// from the lines name=value of the configuration file "config" and from
// command-line arguments of the same form, and written back to that file.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace corvane {

class config_var_base {
 public:
  // `name` is not copied and must outlive the variable.
  explicit config_var_base(const char* name);
  config_var_base(const config_var_base&) = delete;
  config_var_base& operator=(const config_var_base&) = delete;
  virtual ~config_var_base();

  virtual std::string value_text() const = 0;
  // A value read from the configuration file.
  virtual void parse_value(const std::string& text) = 0;
  // A value given on the command line.
  virtual void parse_override(const std::string& text) = 0;

  const char* name() const { return name_; }

 private:
  friend std::map<std::string, config_var_base*> config_var_map();

  const char* name_;
  // The next older variable.
  config_var_base* next;
  // The newest variable. Constant-initialised to null, so variables made by
  // static initialisers of any unit may register. No lock: variables are made
  // and destroyed on the main thread or during static (de)initialisation.
  static config_var_base* newest;
};

// Every registered variable by name; of two with one name the older stays.
std::map<std::string, config_var_base*> config_var_map();

// Hands the value of a line name=value (split at the first "=", nothing
// trimmed) to the variable of that name, as an override when `is_override`.
// An unknown name is logged. False when the line has no "=".
bool parse_config_line(std::map<std::string, config_var_base*> vars, const std::string& line, bool is_override);

// Writes every variable as name=value, sorted by name, to the file.
void save_config();

// Reads the file, creating it from the current values when it cannot be
// opened, then applies the program's arguments "name=value" as overrides.
void load_config();
// As load_config, with `arguments` in the form of command_line_arguments():
// the program path first, which is skipped.
void load_config(const std::vector<std::string>& arguments);

}  // namespace corvane
