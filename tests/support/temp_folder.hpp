// A fresh folder under the system's temporary folder, removed with
// everything in it when the object dies. Header-only so the benchmarks and
// the extra test programs can use it.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include <boost/filesystem.hpp>

namespace corvane::testing {

class temp_folder {
 public:
  temp_folder()
      : root(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("corvane-%%%%-%%%%-%%%%")) {
    boost::filesystem::create_directories(root);
  }
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  ~temp_folder() {
    boost::system::error_code ignored;
    boost::filesystem::remove_all(root, ignored);
  }

  const boost::filesystem::path& path() const { return root; }
  // The folder as a name below the "ROOT" mount: "ROOT/tmp/corvane-...".
  std::string root_name() const { return "ROOT" + root.string(); }
  boost::filesystem::path operator/(const std::string& name) const { return root / name; }

  // Writes a file (making its folders) straight to the disk.
  void put(const std::string& name, const std::string& content) const {
    const boost::filesystem::path file = root / name;
    boost::filesystem::create_directories(file.parent_path());
    std::ofstream(file.c_str(), std::ios::binary) << content;
  }

  // The file's bytes as they are on the disk; "<missing>" when absent.
  std::string on_disk(const std::string& name) const {
    std::ifstream in((root / name).c_str(), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  boost::filesystem::path root;
};

}  // namespace corvane::testing
