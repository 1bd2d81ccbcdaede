// A file name of the virtual file system: an ordered list of alternative
// nodes, read from the first that has the file. Its text form is "a|b&c":
// "|" separates main alternatives, "&" introduces a secondary one. Reading,
// testing, opening and listing use only the main alternatives; the secondary
// ones join in the text form, in removal, in the operators, and in a write
// when there is no main alternative.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "util/fs/archive.hpp"
#include "util/fs/cache.hpp"
#include "util/native_path.hpp"

namespace corvane::fs {

class path {
 public:
  using node_list = std::vector<boost::shared_ptr<node>>;

  path() = default;
  // Parses the text form: parts cut at "|" and "&" are percent-decoded; the
  // separator before a part decides its list. Empty parts, and parts no node
  // can be made for (a lone component naming no mount), are dropped.
  explicit path(const std::string& text);
  // A literal is the text form too, not a native name.
  explicit path(const char* text) : path(std::string(text)) {}
  // The host file as the single alternative "ROOT/<absolute name>", made
  // absolute against the folder current at the process's start.
  explicit path(const path_t& native);
  // As the native constructor, from a UTF-8 host file name.
  static path from_native(const std::string& native_name);
  // The node of the whole text, without splitting or decoding.
  static path path_of_single_node(const std::string& text);

  // The first main alternative that reads; only file_not_found moves on to
  // the next. Throws file_not_found naming the whole text form.
  std::string read() const;
  std::string read_text() const;
  bool exists() const;
  std::optional<file_sizes> file_size() const;
  // A missing file gives an empty pointer, never file_not_found. A write
  // opens only the first main alternative.
  std::unique_ptr<std::streambuf> open_streambuf(std::uint8_t mode) const;
  // One alternative: its listing as it comes. Several: every name once,
  // sorted byte-wise.
  std::vector<std::string> list() const;
  bool empty() const { return alternatives.empty() && secondary.empty(); }
  // The text after the last "." of the first main alternative's last
  // component; "" without one, or when that "." starts the component.
  std::string extension() const;
  // Node texts escaped by percent_encode, with "|" and "&" escaped too.
  std::string to_string() const;

  // Writes the first main alternative. Without one, every secondary
  // alternative is written and file_not_found is thrown all the same, since
  // the file the caller meant is not there.
  void write(const std::string& data) const;
  // Removes the file at every alternative, main then secondary.
  void remove() const;

  // Keeps only the first main alternative that exists; false, changing
  // nothing, when none does. The secondary list stays.
  bool try_resolve();
  // try_resolve, or file_not_found for the text form.
  void resolve();
  // try_resolve, emptying the main list when it fails.
  bool resolve_or_clear();

  // Each applies to every alternative of both lists. "/=" adds "/" and the
  // name (not decoded; it may hold "/" itself), "+=" the bare suffix.
  path& operator/=(const std::string& name);
  path& operator+=(const std::string& suffix);
  // Appends the other's main and secondary lists to this one's.
  path& operator|=(const path& other);
  // Appends all the other's alternatives, main first, to the secondary list.
  path& operator&=(const path& other);
  // Every alternative's parent; alternatives without one are dropped.
  path parent() const;

  const node_list& main_alternatives() const { return alternatives; }
  const node_list& secondary_alternatives() const { return secondary; }

 private:
  // Both lists hold no null node, and no node twice in a row: every change
  // collapses adjacent repeats (only adjacent ones; "a|b|a" keeps three).
  void collapse_repeats();

  node_list alternatives;
  node_list secondary;
};

// A copy of `p` with "/=" applied.
path operator/(path p, const std::string& name);

}  // namespace corvane::fs
