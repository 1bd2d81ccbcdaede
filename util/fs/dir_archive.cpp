#include "util/fs/dir_archive.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <boost/filesystem/operations.hpp>
#include <boost/iostreams/stream_buffer.hpp>

#include "util/exception.hpp"
#include "util/fs/sdl_rw_device.hpp"
#include "util/log_format.hpp"
#include "util/platform/host_root.hpp"

namespace corvane::fs {

namespace bfs = boost::filesystem;

namespace {

// An empty path is the current folder, which directory queries spell ".".
path_t folder_query_path(const path_t& path) { return path.empty() ? path_t(".") : path; }

bool is_host_file(const path_t& path) {
  boost::system::error_code ec;
  return bfs::is_regular_file(path, ec);
}

// Appends the files below `folder` as `prefix` + relative name. `chain` holds
// the canonical paths of the folders being walked, so a symbolic link back to
// one of them is not followed round for ever.
void collect_files(const path_t& folder, const std::string& prefix, const std::string& filter,
                   std::vector<path_t>& chain, std::vector<std::string>& out) {
  for (const bfs::directory_entry& entry : bfs::directory_iterator(folder)) {
    const path_t file_name = entry.path().filename();
    // The native bytes, so every listed name resolves back to its file.
    const std::string& name = file_name.native();
    if (name.empty() || name.front() == '.') continue;
    if (name.compare(0, filter.size(), filter) != 0) continue;
    if (!bfs::is_directory(entry.status())) {
      out.push_back(prefix + name);
      continue;
    }
    path_t canonical = bfs::is_symlink(entry.symlink_status()) ? bfs::canonical(entry.path()) : chain.back() / file_name;
    if (std::find(chain.begin(), chain.end(), canonical) != chain.end()) continue;
    chain.push_back(std::move(canonical));
    collect_files(entry.path(), prefix + name + "/", {}, chain, out);
    chain.pop_back();
  }
}

std::vector<std::string> sorted_files(const path_t& folder, const std::string& prefix, const std::string& filter) {
  std::vector<std::string> names;
  std::vector<path_t> chain{bfs::canonical(folder)};
  collect_files(folder, prefix, filter, chain, names);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

dir_archive::dir_archive(const std::string& root_) {
  if (root_ == "/")
    absolute = true;
  else
    root = to_path(root_);
}

dir_archive::~dir_archive() { stop_worker_thread(); }

path_t dir_archive::resolve(const std::string& name) const {
  if (absolute) return platform::host_path_below_root(name);
  if (!root.empty()) return root / to_path(name);
  return to_path(name);
}

void dir_archive::read(const std::string& path, std::string& out) {
  // The file's stream read to its end.
  read_prefix(path, std::numeric_limits<std::size_t>::max(), out);
}

void dir_archive::write(const std::string& path, const std::string& data) {
  // Copied outside the lock, so the writer thread never waits for the copy.
  std::list<queued_write> job;
  job.push_back({path, data});
  {
    std::lock_guard<std::mutex> lock(mutex);
    pending.splice(pending.end(), job);
  }
  wake.notify_one();
  start_worker_thread();
}

void dir_archive::remove(const std::string& path) {
  stop_worker_thread();
  bfs::remove(resolve(path));
}

void dir_archive::rename(const std::string& from, const std::string& to) {
  stop_worker_thread();
  bfs::rename(resolve(from), resolve(to));
}

bool dir_archive::exists(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (find_queued(path)) return true;
  }
  try {
    return is_host_file(resolve(path));
  } catch (const file_not_found&) {
    return false;
  }
}

std::optional<file_sizes> dir_archive::file_size(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (const queued_write* queued = find_queued(path)) return file_sizes{queued->content.size(), queued->content.size()};
  }
  path_t host_path;
  try {
    host_path = resolve(path);
  } catch (const file_not_found&) {
    return std::nullopt;
  }
  boost::system::error_code ec;
  const std::uintmax_t size = bfs::file_size(host_path, ec);
  if (ec) return std::nullopt;
  return file_sizes{size, size};
}

std::vector<std::string> dir_archive::list(const std::string& prefix) {
  stop_worker_thread();
  // The folder part keeps its "/"; the rest filters the names in it.
  const std::size_t split = prefix.rfind('/') + 1;  // 0 without a "/"
  const std::string folder = prefix.substr(0, split);
  return list_folder(folder, folder, prefix.substr(split));
}

std::vector<std::string> dir_archive::list_directory(const std::string& directory) {
  stop_worker_thread();
  return list_folder(directory, {}, {});
}

std::vector<std::string> dir_archive::list_folder(const std::string& folder, const std::string& result_prefix,
                                                  const std::string& filter) {
  path_t host_folder;
  try {
    host_folder = folder_query_path(resolve(folder));
  } catch (const file_not_found&) {
    return {};
  }
  boost::system::error_code ec;
  if (!bfs::is_directory(host_folder, ec)) return {};
  return sorted_files(host_folder, result_prefix, filter);
}

void dir_archive::flush() { stop_worker_thread(); }

std::unique_ptr<std::streambuf> dir_archive::open_streambuf(const std::string& path, std::uint8_t mode) {
  const bool write_mode = mode & open_write;
  bool wait_for_queue = false;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (const queued_write* queued = find_queued(path)) {
      if (!write_mode) return std::make_unique<std::stringbuf>(queued->content, std::ios::in);
      // The caller's writes must reach the file, after the queued content.
      wait_for_queue = true;
    }
  }
  if (wait_for_queue) stop_worker_thread();

  const char* sdl_mode = (mode & (open_read | open_write)) == open_read    ? "rb"
                         : (mode & (open_read | open_write)) == open_write ? "wb"
                                                                           : nullptr;
  if (!sdl_mode) BOOST_THROW_EXCEPTION(file_not_found(path));

  const path_t host_path = resolve(path);
  boost::system::error_code ec;
  const bfs::file_status status = bfs::status(host_path, ec);
  if (bfs::exists(status) && !bfs::is_regular_file(status)) BOOST_THROW_EXCEPTION(file_not_found(path));
  if (write_mode && host_path.has_parent_path()) bfs::create_directories(host_path.parent_path());

  // The native bytes are the name SDL wants; no text conversion may alter them.
  SDL_RWops* rwops = SDL_RWFromFile(host_path.c_str(), sdl_mode);
  if (!rwops) BOOST_THROW_EXCEPTION(file_not_found(path));
  return std::make_unique<boost::iostreams::stream_buffer<sdl_rw_device>>(sdl_rw_device(rwops));
}

const dir_archive::queued_write* dir_archive::find_queued(const std::string& name) const {
  for (auto it = pending.rbegin(); it != pending.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void dir_archive::start_worker_thread() {
  std::lock_guard<std::mutex> lifecycle(lifecycle_mutex);
  if (worker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = false;
  }
  worker = std::thread(&dir_archive::writer_loop, this);
}

void dir_archive::stop_worker_thread() {
  std::lock_guard<std::mutex> lifecycle(lifecycle_mutex);
  if (!worker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  wake.notify_one();
  worker.join();
}

void dir_archive::writer_loop() {
  // The last finished write, freed outside the lock like the copy in write.
  std::list<queued_write> done;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return !pending.empty() || stop; });
    if (pending.empty()) return;
    const queued_write& job = pending.front();
    lock.unlock();
    done.clear();
    log_format(log_info, "Writing file (asynchronously): '%s'", job.name);
    try {
      write_file(job);
    } catch (...) {
      log_format(log_error, "Exception occurred while writing to file '%s'", job.name);
      report_current_exception();
    }
    lock.lock();
    done.splice(done.end(), pending, pending.begin());
  }
}

void dir_archive::write_file(const queued_write& job) const {
  const path_t target = resolve(job.name);
  const path_t backup = resolve(job.name + ".bak");
  const path_t fresh = resolve(job.name + ".new");
  if (target.has_parent_path()) bfs::create_directories(target.parent_path());

  std::ofstream out(fresh.c_str(), std::ios::binary | std::ios::trunc);
  if (!out) {
    log_format(log_error, "Failed to open file '%s' for writing.", to_utf8(fresh));
    return;
  }
  // Flushed and closed before the test: a failure while the buffer drains
  // must not let a truncated ".new" file replace the target.
  out.write(job.content.data(), static_cast<std::streamsize>(job.content.size()));
  out.close();
  if (out.fail()) {
    log_format(log_error, "Failed to write %s bytes to '%s'.", job.content.size(), to_utf8(fresh));
    boost::system::error_code ignored;
    bfs::remove(fresh, ignored);
    return;
  }

  boost::system::error_code ec;
  bfs::rename(target, backup, ec);
  const bool backed_up = !ec;
  // The first write of a name has nothing to back up.
  if (ec && bfs::exists(target)) error_log("Error backing up '%s': %s", to_utf8(target), ec.message());

  bfs::rename(fresh, target, ec);
  if (!ec) return;
  error_log("Error renaming '%s': %s", to_utf8(fresh), ec.message());
  // Only a backup made by this write is the target's content; an older
  // ".bak" must not replace a target that was never moved.
  if (!backed_up) return;
  bfs::rename(backup, target, ec);
  if (ec) error_log("Error renaming '%s': %s", to_utf8(backup), ec.message());
}

}  // namespace corvane::fs
