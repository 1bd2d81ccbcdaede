// The virtual file tree: the mount table, which maps the mount names "ROOT"
// (the whole host file system), "PWD" (the current folder) and "BASE" (the
// folder the program's data is found in) to root nodes carrying directory
// archives, and the nodes of every longer name, made on demand.
//
// A name is "<mount>/<component>/...". Each node resolves once to the
// archive that holds its file and the file's name inside it. A file that
// proves to be a packed archive becomes a folder of its own, so
// "BASE/res/pack.brindlow/maps/x" is the entry "maps/x" of the packed file
// "res/pack.brindlow" in the base folder; packed archives may nest.
//
// Locks are taken in this order: the node cache's, the mount table's, a
// node's, its ancestors', an archive's own. Nothing running on an archive's
// writer thread may call get_node (flush_all joins writers under the cache
// lock).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

#include "util/fs/archive.hpp"

namespace corvane::fs {

// One name of the virtual file tree; made by get_node, always held by
// boost::shared_ptr. A node holds its parent, so a live node keeps its
// ancestors alive. File operations resolve the node first and forward to
// the archive that holds the file.
class node {
 public:
  // A node of get_node: only its place in the tree is known yet.
  node(boost::shared_ptr<node> parent, std::string name, std::string full_path);
  // A mount's root node: resolved and probed, carrying the mounted archive.
  static boost::shared_ptr<node> make_root(const std::string& mount_name, boost::shared_ptr<archive> mounted);

  node(const node&) = delete;
  node& operator=(const node&) = delete;

  // The node of the name without its last component; empty for a root node
  // and for a name whose first component is not mounted.
  const boost::shared_ptr<node>& parent() const { return parent_; }
  // The last component; a root node's is its mount name.
  const std::string& name() const { return name_; }
  // The whole name text the node was made for ("BASE/data/x").
  const std::string& full_path() const { return full_path_; }

  // Without a holding archive, read, write and open_streambuf throw
  // file_not_found for full_path(); exists is false, file_size empty, and
  // remove does nothing. The archive's own failures pass through.
  std::string read();
  void write(const std::string& data);
  bool exists();
  std::optional<file_sizes> file_size();
  void remove();
  std::unique_ptr<std::streambuf> open_streambuf(std::uint8_t mode);
  // The names below the node, relative to it: the attached archive's top
  // level, else the holding archive's listing of the node's folder.
  std::vector<std::string> list();

  // Finds, once, the archive holding the node's file and the inner name.
  void resolve();
  // Probes, once, whether the node's file is a packed archive and attaches
  // it. Only file_not_found ends the probe quietly; any other failure leaves
  // it to be tried again.
  void open_archive();
  // Forgets the resolution and the probe of a node that has a parent.
  void invalidate();

  // The archive mounted at this node or opened over its file; may be empty.
  boost::shared_ptr<archive> attached_archive() const;
  // The archive holding the node's file (empty when none) and its name
  // there; resolves first.
  std::pair<boost::shared_ptr<archive>, std::string> location();

 private:
  const boost::shared_ptr<node> parent_;
  const std::string name_;
  const std::string full_path_;
  // Set under `mutex` once the fields below them are final; read without it
  // to skip the lock on every later use.
  std::atomic<bool> resolved{false};
  std::atomic<bool> archive_checked{false};
  // Guarded by `mutex`.
  boost::shared_ptr<archive> attached;
  boost::shared_ptr<archive> container;
  std::string inner_path;
  mutable std::mutex mutex;
};

// Mount names to root nodes: exactly "ROOT", "PWD" and "BASE" once filled.
class mount_table_t {
 public:
  // The root node mounted under `name`, or empty. Takes no lock: the table
  // never changes once filled.
  boost::shared_ptr<node> find(const std::string& name) const;

 private:
  friend mount_table_t& mount_table();
  friend void mount(const std::string& name, const boost::shared_ptr<archive>& mounted);

  // Held only while the table is filled.
  std::mutex mutex;
  bool filled = false;
  boost::unordered_map<std::string, boost::shared_ptr<node>> roots;
};

// The table, filled on the first call. "BASE" is SDL's base folder (the
// current folder when SDL knows none), or the folder named by the file
// "base_dir.txt" there, less one final line feed. A failure while filling
// reaches the caller; the table keeps what it got and is not filled again.
mount_table_t& mount_table();

// Makes a root node for `mounted` under `name`, replacing an earlier one.
// Only the filling of the table may call it: look-ups take no lock.
void mount(const std::string& name, const boost::shared_ptr<archive>& mounted);

// The one live node of a name text, made when none is; empty for the empty
// text and for a mount name that is not mounted.
boost::shared_ptr<node> get_node(const std::string& name);

// Flushes the archive attached to every live node, so every queued write of
// the mounted directory archives is on disk when it returns.
void flush_all();

}  // namespace corvane::fs
