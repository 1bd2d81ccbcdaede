#include "util/fs/cache.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <iterator>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "util/exception.hpp"
#include "util/fs/dir_archive.hpp"
#include "util/fs/res_archive.hpp"

namespace corvane::fs {

namespace {

// Name texts to their live nodes. An entry whose node has died is refilled
// on the next request for its name, or erased when the map has doubled
// since the last sweep: a process that meets ever new names (every entry of
// every archive listed, names from data files) keeps only a small multiple
// of its live nodes.
struct node_cache {
  std::mutex mutex;
  boost::unordered_map<std::string, boost::weak_ptr<node>> nodes;
  // The map size at which the next sweep runs.
  std::size_t sweep_at = 1024;
};

void sweep_dead_entries(node_cache& c) {
  for (auto entry = c.nodes.begin(); entry != c.nodes.end();)
    entry = entry->second.expired() ? c.nodes.erase(entry) : std::next(entry);
  c.sweep_at = std::max<std::size_t>(1024, 2 * c.nodes.size());
}

node_cache& cache() {
  static node_cache instance;
  return instance;
}

mount_table_t& mount_storage() {
  static mount_table_t instance;
  return instance;
}

// get_node's work, with the cache's mutex held throughout the recursion over
// the parents.
boost::shared_ptr<node> cached_node(node_cache& c, const std::string& text) {
  if (boost::shared_ptr<node> live = c.nodes[text].lock()) return live;
  boost::shared_ptr<node> result;
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) {
    result = mount_table().find(text);
  } else {
    boost::shared_ptr<node> parent = cached_node(c, text.substr(0, slash));
    result = boost::make_shared<node>(std::move(parent), text.substr(slash + 1), text);
  }
  // Looked up again: the recursion may have rehashed the map.
  c.nodes[text] = result;
  return result;
}

boost::shared_ptr<archive> base_archive() {
  char* sdl_base = SDL_GetBasePath();
  // Without a base folder from SDL, the data is looked for in the current one.
  const std::string base = sdl_base ? sdl_base : "";
  SDL_free(sdl_base);
  auto base_folder = boost::make_shared<dir_archive>(base);
  if (!base_folder->exists("base_dir.txt")) return base_folder;
  std::string redirected = base_folder->read_text("base_dir.txt");
  if (!redirected.empty() && redirected.back() == '\n') redirected.pop_back();
  // Used as it stands, not joined to the base folder.
  return boost::make_shared<dir_archive>(redirected);
}

void fill_mounts() {
  mount("ROOT", boost::make_shared<dir_archive>("/"));
  mount("PWD", boost::make_shared<dir_archive>(""));
  mount("BASE", base_archive());
}

}  // namespace

node::node(boost::shared_ptr<node> parent, std::string name, std::string full_path)
    : parent_(std::move(parent)), name_(std::move(name)), full_path_(std::move(full_path)) {}

boost::shared_ptr<node> node::make_root(const std::string& mount_name, boost::shared_ptr<archive> mounted) {
  auto root = boost::make_shared<node>(nullptr, mount_name, mount_name);
  root->attached = std::move(mounted);
  root->resolved = true;
  root->archive_checked = true;
  return root;
}

std::string node::read() {
  const auto [holder, inner] = location();
  if (!holder) BOOST_THROW_EXCEPTION(file_not_found(full_path_));
  return holder->read(inner);
}

void node::write(const std::string& data) {
  const auto [holder, inner] = location();
  if (!holder) BOOST_THROW_EXCEPTION(file_not_found(full_path_));
  holder->write(inner, data);
}

bool node::exists() {
  const auto [holder, inner] = location();
  return holder && holder->exists(inner);
}

std::optional<file_sizes> node::file_size() {
  const auto [holder, inner] = location();
  if (!holder) return std::nullopt;
  return holder->file_size(inner);
}

void node::remove() {
  const auto [holder, inner] = location();
  if (holder) holder->remove(inner);
}

std::unique_ptr<std::streambuf> node::open_streambuf(std::uint8_t mode) {
  const auto [holder, inner] = location();
  if (!holder) BOOST_THROW_EXCEPTION(file_not_found(full_path_));
  return holder->open_streambuf(inner, mode);
}

std::vector<std::string> node::list() {
  open_archive();
  if (const boost::shared_ptr<archive> own = attached_archive()) return own->list_directory({});
  const auto [holder, inner] = location();
  if (!holder) return {};
  return holder->list_directory(inner);
}

void node::resolve() {
  if (resolved) return;
  std::lock_guard<std::mutex> lock(mutex);
  if (resolved) return;
  if (parent_) {
    // Takes the parent's lock after this node's, as the lock order says.
    parent_->open_archive();
    if (boost::shared_ptr<archive> packed = parent_->attached_archive()) {
      container = std::move(packed);
      inner_path = name_;
    } else {
      auto [holder, parent_inner] = parent_->location();
      container = std::move(holder);
      inner_path = parent_inner + "/" + name_;
    }
  }
  resolved = true;
}

void node::open_archive() {
  if (archive_checked) return;
  resolve();
  std::lock_guard<std::mutex> lock(mutex);
  if (archive_checked) return;
  if (container) {
    try {
      auto packed = boost::make_shared<res_archive>(container->open_streambuf(inner_path, open_read));
      if (packed->is_open()) attached = std::move(packed);
    } catch (const file_not_found&) {
      // No such file, or a folder: nothing to attach.
    }
  }
  archive_checked = true;
}

void node::invalidate() {
  if (!parent_) return;
  std::lock_guard<std::mutex> lock(mutex);
  resolved = false;
  archive_checked = false;
  inner_path.clear();
  container.reset();
  attached.reset();
}

boost::shared_ptr<archive> node::attached_archive() const {
  std::lock_guard<std::mutex> lock(mutex);
  return attached;
}

std::pair<boost::shared_ptr<archive>, std::string> node::location() {
  resolve();
  std::lock_guard<std::mutex> lock(mutex);
  return {container, inner_path};
}

boost::shared_ptr<node> mount_table_t::find(const std::string& name) const {
  const auto it = roots.find(name);
  return it == roots.end() ? nullptr : it->second;
}

mount_table_t& mount_table() {
  mount_table_t& table = mount_storage();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (!table.filled) {
    // Marked first: a failure while filling is not retried.
    table.filled = true;
    fill_mounts();
  }
  return table;
}

void mount(const std::string& name, const boost::shared_ptr<archive>& mounted) {
  mount_storage().roots[name] = node::make_root(name, mounted);
}

boost::shared_ptr<node> get_node(const std::string& name) {
  if (name.empty()) return nullptr;
  node_cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  boost::shared_ptr<node> found = cached_node(c, name);
  if (c.nodes.size() >= c.sweep_at) sweep_dead_entries(c);
  return found;
}

void flush_all() {
  node_cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  for (const auto& entry : c.nodes)
    if (const boost::shared_ptr<node> live = entry.second.lock())
      if (const boost::shared_ptr<archive> attached = live->attached_archive()) attached->flush();
}

}  // namespace corvane::fs
