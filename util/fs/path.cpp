/*
 * Keeps two ordered node lists per path: queries, reads and opens use the alternatives alone,
 * while joins, suffixes and parent carry the secondary nodes along. Text is split into nodes once,
 * in the constructor; a suffix later looks up a new node from each node's full path and drops
 * those that have none. Equal neighbours are collapsed or skipped after each such change, which
 * append_all relies on.
 */
#include "util/fs/path.hpp"

#include <algorithm>
#include <set>

#include <boost/filesystem/operations.hpp>

#include "util/decode_text.hpp"
#include "util/exception.hpp"
#include "util/log_format.hpp"
#include "util/percent_encoding.hpp"
#include "util/platform/host_root.hpp"

namespace corvane::fs {

namespace {

// Only neighbours are compared, by node address, so A, A, B, A becomes A, B, A and the later
// repeat keeps its place.
void collapse(path::node_list& nodes) { nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end()); }

// Each node replaced by the node of its text and `suffix`; dropped when that
// text has no node ("BASE" and "x" make "BASEx", which names no mount).
void append_to_each(path::node_list& nodes, const std::string& suffix) {
  path::node_list extended;
  for (const boost::shared_ptr<node>& n : nodes)
    if (boost::shared_ptr<node> child = get_node(n->full_path() + suffix)) extended.push_back(std::move(child));
  nodes = std::move(extended);
}

// `to` holds no adjacent repeats, so only the nodes that arrive can make
// one: each is compared with the last node kept. A join then costs the
// length of `from`, not of the whole list.
void append_all(path::node_list& to, const path::node_list& from) {
  for (const boost::shared_ptr<node>& n : from)
    if (to.empty() || to.back() != n) to.push_back(n);
}

void keep_parents(path::node_list& nodes) {
  path::node_list parents;
  for (const boost::shared_ptr<node>& n : nodes)
    if (n->parent()) parents.push_back(n->parent());
  nodes = std::move(parents);
}

}  // namespace

// The separator before a part picks its list, and the first part is an alternative: a|b&c|d gives
// alternatives a, b, d and secondary c.
path::path(const std::string& text) {
  std::size_t begin = 0;
  bool is_secondary = false;
  for (;;) {
    const std::size_t end = text.find_first_of("|&", begin);
    // Decoded only after the split, so %7C yields a '|' inside a name. For the last part end is
    // npos, and substr stops at the end of the text.
    const std::string part = percent_decode(text.substr(begin, end - begin));
    if (!part.empty()) {
      if (boost::shared_ptr<node> n = get_node(part)) (is_secondary ? secondary : alternatives).push_back(std::move(n));
    }
    if (end == std::string::npos) break;
    is_secondary = text[end] == '&';
    begin = end + 1;
  }
  collapse_repeats();
}

path::path(const path_t& native) : path("ROOT") {
  // boost's initial_path is recorded at its first call and kept for the run.
  const std::string name = platform::root_name_of(boost::filesystem::absolute(native, boost::filesystem::initial_path()));
  // Appended to the node rather than parsed, so a '|' or '&' in a host file name is no separator.
  if (!name.empty()) *this /= name;
}

path path::from_native(const std::string& native_name) { return path(to_path(native_name)); }

// The text is taken whole, with no splitting or decoding; one without a node gives an empty path.
path path::path_of_single_node(const std::string& text) {
  path result;
  if (boost::shared_ptr<node> n = get_node(text)) result.alternatives.push_back(std::move(n));
  return result;
}

std::string path::read() const {
  for (const boost::shared_ptr<node>& n : alternatives) {
    try {
      return n->read();
    } catch (const file_not_found&) {
      // Not in this alternative: the next one may have it.
    }
  }
  BOOST_THROW_EXCEPTION(file_not_found(to_string()));
}

std::string path::read_text() const { return decode_text(read()); }

bool path::exists() const {
  return std::any_of(alternatives.begin(), alternatives.end(), [](const auto& n) { return n->exists(); });
}

std::optional<file_sizes> path::file_size() const {
  for (const boost::shared_ptr<node>& n : alternatives)
    if (std::optional<file_sizes> sizes = n->file_size()) return sizes;
  return std::nullopt;
}

std::unique_ptr<std::streambuf> path::open_streambuf(std::uint8_t mode) const {
  // A write must land in the first place the path names, never further down.
  const std::size_t tried = (mode & open_write) ? std::min<std::size_t>(alternatives.size(), 1) : alternatives.size();
  for (std::size_t i = 0; i < tried; ++i) {
    try {
      return alternatives[i]->open_streambuf(mode);
    } catch (const file_not_found&) {
      // Missing here; a reader goes on to the next alternative.
    }
  }
  return nullptr;
}

std::vector<std::string> path::list() const {
  if (alternatives.empty()) return {};
  if (alternatives.size() == 1) return alternatives.front()->list();
  std::set<std::string> names;
  for (const boost::shared_ptr<node>& n : alternatives) {
    for (std::string& name : n->list()) {
      log_format(log_debug, "...%s...", name);
      names.insert(std::move(name));
    }
  }
  return {names.begin(), names.end()};
}

std::string path::extension() const {
  if (alternatives.empty()) return {};
  const std::string& name = alternatives.front()->name();
  const std::size_t dot = name.rfind('.');
  // The name a.tar.gz gives gz; .profile, whose only dot is its first character, gives nothing.
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

std::string path::to_string() const {
  std::string text;
  for (const boost::shared_ptr<node>& n : alternatives) {
    if (!text.empty()) text += '|';
    text += percent_encode(n->full_path(), "|&");
  }
  // Without alternatives the text starts with '&', as in &c; the constructor skips the empty part
  // before it and puts c among the secondary nodes again.
  for (const boost::shared_ptr<node>& n : secondary) text += '&' + percent_encode(n->full_path(), "|&");
  return text;
}

void path::write(const std::string& data) const {
  if (!alternatives.empty()) {
    alternatives.front()->write(data);
    return;
  }
  for (const boost::shared_ptr<node>& n : secondary) n->write(data);
  BOOST_THROW_EXCEPTION(file_not_found(to_string()));
}

void path::remove() const {
  for (const boost::shared_ptr<node>& n : alternatives) n->remove();
  for (const boost::shared_ptr<node>& n : secondary) n->remove();
}

// On failure the alternatives stay as they were, so resolve can name them all in its exception.
bool path::try_resolve() {
  const auto found = std::find_if(alternatives.begin(), alternatives.end(), [](const auto& n) { return n->exists(); });
  if (found == alternatives.end()) return false;
  // The braces copy the pointer before the old list, which found points into, is replaced.
  alternatives = {*found};
  return true;
}

void path::resolve() {
  if (!try_resolve()) BOOST_THROW_EXCEPTION(file_not_found(to_string()));
}

bool path::resolve_or_clear() {
  if (try_resolve()) return true;
  alternatives.clear();
  return false;
}

path& path::operator/=(const std::string& name) { return *this += "/" + name; }

path& path::operator+=(const std::string& suffix) {
  append_to_each(alternatives, suffix);
  append_to_each(secondary, suffix);
  // Dropping a node that stood between two equal ones makes them neighbours.
  collapse_repeats();
  return *this;
}

path& path::operator|=(const path& other) {
  // With one list as both source and target, append_all would push into the vector it walks and
  // invalidate its iterators. The copy has another address, so this recurses only once.
  if (&other == this) return *this |= path(other);
  append_all(alternatives, other.alternatives);
  append_all(secondary, other.secondary);
  return *this;
}

path& path::operator&=(const path& other) {
  // The secondary list is both target and source when other is this path: with alternative A and
  // secondary B it becomes B, A, B.
  if (&other == this) return *this &= path(other);
  append_all(secondary, other.alternatives);
  append_all(secondary, other.secondary);
  return *this;
}

path path::parent() const {
  path result = *this;
  keep_parents(result.alternatives);
  keep_parents(result.secondary);
  // Siblings such as x/a and x/b can share one parent node, which must then appear once.
  result.collapse_repeats();
  return result;
}

void path::collapse_repeats() {
  collapse(alternatives);
  collapse(secondary);
}

path operator/(path p, const std::string& name) { return p /= name; }

}  // namespace corvane::fs
