// The scripts' game variables: ints by name, listed in the order of their
// names (the savegame and the variable menu go by it). A script's node may
// remember where its variable lives (global_place), so that a running script
// reads and writes it without a look-up by name; every change that may free
// an entry stamps the table anew, and a place remembered under another stamp
// is looked up again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "game/script/global_place.hpp"

namespace corvane::vantrel::game {

class game_variable_map {
 public:
  using map_type = std::map<std::string, int>;

  game_variable_map() = default;
  game_variable_map(const game_variable_map& other) : variables(other.variables) {}
  game_variable_map(game_variable_map&& other) noexcept : variables(std::move(other.variables)) { other.restamp(); }
  game_variable_map& operator=(const game_variable_map& other) { return *this = other.variables; }
  game_variable_map& operator=(game_variable_map&& other) noexcept {
    variables = std::move(other.variables);
    other.restamp();
    restamp();
    return *this;
  }
  game_variable_map& operator=(map_type other) {
    variables = std::move(other);
    restamp();
    return *this;
  }

  // A missing name is made, holding 0.
  int& operator[](const std::string& name) { return variables[name]; }
  // The same, through the place a node remembers, which it updates.
  int& at_place(const std::string& name, global_place& place) {
    if (place.stamp != stamp) place = {stamp, &variables[name]};
    return *static_cast<int*>(place.slot);
  }
  // Throws std::out_of_range for a missing name.
  int at(const std::string& name) const { return variables.at(name); }
  std::size_t count(const std::string& name) const { return variables.count(name); }
  void clear() {
    variables.clear();
    restamp();
  }

  const map_type& by_name() const { return variables; }
  map_type::const_iterator begin() const { return variables.begin(); }
  map_type::const_iterator end() const { return variables.end(); }

  friend bool operator==(const game_variable_map& a, const map_type& b) { return a.variables == b; }

 private:
  void restamp() noexcept { stamp = next_stamp++; }

  // Unique among all tables and all their changes; 0 is no table's.
  static inline std::uint64_t next_stamp = 1;

  map_type variables;
  std::uint64_t stamp = next_stamp++;
};

}  // namespace corvane::vantrel::game
