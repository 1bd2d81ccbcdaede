/*
 * Sends reads and queries through the members in the order they were added and takes the first
 * answer; for a read, file_not_found from one member means trying the next. Packed archives and
 * directories share that list, while a write goes straight to one directory. That directory is in
 * the list too, so written data can be read back unless an earlier member holds the same name.
 */
#include "util/fs/compound_archive.hpp"

#include <algorithm>
#include <iterator>

#include <boost/make_shared.hpp>

#include "util/exception.hpp"
#include "util/fs/dir_archive.hpp"
#include "util/fs/res_archive.hpp"

namespace corvane::fs {

compound_archive::~compound_archive() {
  writable.reset();
  members.clear();
}

bool compound_archive::add_archive(const std::string& file_name) {
  auto packed = boost::make_shared<res_archive>(file_name);
  // Asked before the is_open test, whose early return would lose the note about a damaged file
  // that did not open.
  if (packed->damaged())
    damaged_files += (damaged_files.empty() ? "" : "; ") + ("the archive '" + file_name + "' is damaged");
  if (!packed->is_open()) return false;
  members.push_back(std::move(packed));
  return true;
}

void compound_archive::add_directory(const std::string& folder) {
  auto directory = boost::make_shared<dir_archive>(folder);
  // Pushed as a copy, and first: the next line may move the pointer away, which would leave a null
  // member in the list.
  members.push_back(directory);
  if (!writable) writable = std::move(directory);
}

namespace {

// `read_from` on the first member that holds the file; false when none does.
template <typename Read>
bool read_from_first_holder(const std::vector<boost::shared_ptr<archive>>& members, Read&& read_from) {
  for (const boost::shared_ptr<archive>& member : members) {
    try {
      read_from(*member);
      return true;
    } catch (const file_not_found&) {
      // Not in this member; the next one may hold it.
    }
  }
  return false;
}

}  // namespace

void compound_archive::throw_not_found(const std::string& path) const {
  file_not_found missing(path);
  if (!damaged_files.empty()) missing << damaged_archives_info_tag(damaged_files);
  BOOST_THROW_EXCEPTION(missing);
}

void compound_archive::read(const std::string& path, std::string& out) {
  if (!read_from_first_holder(members, [&](archive& member) { member.read(path, out); })) throw_not_found(path);
}

void compound_archive::read_prefix(const std::string& path, std::size_t max_size, std::string& out) {
  if (!read_from_first_holder(members, [&](archive& member) { member.read_prefix(path, max_size, out); }))
    throw_not_found(path);
}

void compound_archive::write(const std::string& path, const std::string& data) {
  // The qualified call in the else branch reaches the base version; a plain write would call this
  // method again without end.
  if (writable)
    writable->write(path, data);
  else
    archive::write(path, data);
}

bool compound_archive::exists(const std::string& path) {
  return std::any_of(members.begin(), members.end(),
                     [&path](const boost::shared_ptr<archive>& member) { return member->exists(path); });
}

std::optional<file_sizes> compound_archive::file_size(const std::string& path) {
  for (const boost::shared_ptr<archive>& member : members)
    if (std::optional<file_sizes> sizes = member->file_size(path)) return sizes;
  return std::nullopt;
}

std::vector<std::string> compound_archive::list(const std::string& prefix) {
  std::vector<std::string> merged;
  for (const boost::shared_ptr<archive>& member : members) {
    // Each member's listing is sorted already.
    const std::vector<std::string> names = member->list(prefix);
    std::vector<std::string> next;
    next.reserve(merged.size() + names.size());
    // Needs both inputs sorted and gives sorted output, so the result can enter the next round: a,
    // c with b, c gives a, b, c.
    std::set_union(merged.begin(), merged.end(), names.begin(), names.end(), std::back_inserter(next));
    merged = std::move(next);
  }
  // set_union keeps repeats found within one input, so a name listed twice by a single member is
  // still double here.
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  return merged;
}

void add_resource_archives(compound_archive& resources, std::string base_folder) {
  // An empty folder stays empty, as a slash would turn the relative res/res01p into /res/res01p.
  if (!base_folder.empty() && base_folder.back() != '/') base_folder += '/';
  for (const char* name : {"res/res01p", "res/res01", "res/res00p", "res/res00"})
    resources.add_archive(base_folder + name);
}

}  // namespace corvane::fs
