// The archive over a folder of the host file system, and the only writable
// one. Writes are queued and performed in order by one writer thread per
// archive, so the caller never waits for the disk; until a write is on disk,
// reads, exists and file_size answer from the queue. A file is replaced
// safely: the content goes to "<name>.new", the old file becomes
// "<name>.bak", and the ".new" file is renamed into place.
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "util/fs/archive.hpp"
#include "util/native_path.hpp"

namespace corvane::fs {

class dir_archive : public archive {
 public:
  // "/" is the whole host file system (see util/platform/host_root.hpp);
  // "" is the process's current folder; anything else is the folder itself.
  explicit dir_archive(const std::string& root);
  // Waits until every queued write is on disk.
  ~dir_archive() override;

  // The host path of a name; throws file_not_found for a name the whole
  // host file system cannot have.
  path_t resolve(const std::string& name) const;

  using archive::read;
  // Throws corvane::error (with the file name) when the host fails in the
  // middle of the file.
  void read(const std::string& path, std::string& out) override;
  // Queues the write and returns. Failures are only logged.
  void write(const std::string& path, const std::string& data) override;
  // Both wait for the queue first, so no queued write lands afterwards under
  // a name that was removed or moved. Host failures throw Boost.Filesystem's
  // error; removing a missing file is no error.
  void remove(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  // A folder is no file: false and empty.
  bool exists(const std::string& path) override;
  std::optional<file_sizes> file_size(const std::string& path) override;
  // Sorted and recursive, without hidden entries (names beginning with ".")
  // at any depth. Both wait for the queue first.
  std::vector<std::string> list(const std::string& prefix) override;
  std::vector<std::string> list_directory(const std::string& directory) override;
  // Waits until every queued write is on disk and ends the writer thread; the
  // next write starts a new one.
  void flush() override;
  // Exactly one of open_read and open_write, else file_not_found; the text
  // bit is ignored. A read of a queued name gets the newest queued content;
  // an open for writing of a queued name first waits for the queue.
  std::unique_ptr<std::streambuf> open_streambuf(const std::string& path, std::uint8_t mode) override;

 private:
  struct queued_write {
    std::string name;
    std::string content;
  };

  void start_worker_thread();
  void stop_worker_thread();
  void writer_loop();
  void write_file(const queued_write& job) const;
  // The queued content of `name` (newest first), under `mutex`.
  const queued_write* find_queued(const std::string& name) const;
  // The files below `folder` whose first component begins with `filter`, as
  // `result_prefix` + relative name; nothing for a name that is no folder.
  std::vector<std::string> list_folder(const std::string& folder, const std::string& result_prefix,
                                       const std::string& filter);

  // Empty for the current folder; unused in absolute mode.
  path_t root;
  // Made with the root "/": names are absolute host paths.
  bool absolute = false;

  // Serialises starting and stopping the writer, and guards `worker`: two
  // stoppers must not join one thread, and no second writer may start while
  // the first still drains the queue.
  std::mutex lifecycle_mutex;
  std::thread worker;
  // Guards `pending` and `stop`; never held during disk work or a join.
  mutable std::mutex mutex;
  // Oldest first. A write stays here until it is on disk, so queries see it
  // while it is written; only the writer thread removes entries, and a list
  // keeps the one being written in place while others are added.
  std::list<queued_write> pending;
  // The writer ends once `pending` is empty.
  bool stop = false;
  // Signalled once per queued write and once per stop request.
  std::condition_variable wake;
};

}  // namespace corvane::fs
