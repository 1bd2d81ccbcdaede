// An ordered list of member archives answering as one: a file is read from
// the first member that has it, so earlier members shadow later ones, and
// listings merge every member. Members are added during start-up only;
// afterwards any thread may read through it, each member guarding itself.
#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "util/fs/archive.hpp"

namespace corvane::fs {

// On a file_not_found from a compound archive with damaged packed members:
// names them, as the file may have been in the part that is lost.
using damaged_archives_info_tag = boost::error_info<struct damaged_archives_info_tag_, std::string>;

class compound_archive : public archive {
 public:
  compound_archive() = default;
  ~compound_archive() override;

  // Appends the packed archive in the UTF-8 host file `file_name` when it
  // opens; false (with the packed archive's own log line) when it does not.
  // A file that is damaged is remembered, opened or not.
  bool add_archive(const std::string& file_name);
  // Appends a directory archive over the host folder; the first one added
  // receives the writes.
  void add_directory(const std::string& folder);

  using archive::read;
  // Only file_not_found moves on to the next member: a damaged entry in the
  // first member holding the name fails the read. The file_not_found of a
  // name no member holds carries damaged_archives_info_tag when any file
  // added was damaged.
  void read(const std::string& path, std::string& out) override;
  // From the first member holding the file, as read.
  void read_prefix(const std::string& path, std::size_t max_size, std::string& out) override;
  // To the writable member; without one, the read-only default.
  void write(const std::string& path, const std::string& data) override;
  bool exists(const std::string& path) override;
  std::optional<file_sizes> file_size(const std::string& path) override;
  // Every member's names, sorted byte-wise, each once.
  std::vector<std::string> list(const std::string& prefix) override;

 private:
  // Highest precedence first.
  std::vector<boost::shared_ptr<archive>> members;
  // The member that receives writes; empty until a directory is added.
  boost::shared_ptr<archive> writable;
  // One "the archive '<file>' is damaged" per damaged file added, joined by "; ".
  std::string damaged_files;

  [[noreturn]] void throw_not_found(const std::string& path) const;
};

// Adds the game's resource archives below `base_folder` in their order of
// precedence: "res/res01p", "res/res01", "res/res00p", "res/res00". Missing
// files are skipped.
void add_resource_archives(compound_archive& resources, std::string base_folder);

}  // namespace corvane::fs
