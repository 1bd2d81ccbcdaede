// A stand-in for the desktop's opener, put in its place while alive: a script in a fresh temporary folder that writes each argument as
// "<arg>" and then where its three standard streams lead, one per line, to
// `record_path()` (a FIFO when asked for, so a reader can wait for it).
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include <boost/filesystem.hpp>

#include "util/platform/desktop_opener.hpp"

namespace corvane::testing {

class recording_opener {
 public:
  enum class record_kind { file, fifo };

  // `script_name` is the stand-in's file name in its folder.
  explicit recording_opener(record_kind kind = record_kind::file, const std::string& script_name = "opener")
      : folder(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("corvane-opener-%%%%-%%%%")),
        script_name(script_name) {
    boost::filesystem::create_directories(folder);
    if (kind == record_kind::fifo) ::mkfifo(record_path().c_str(), 0600);
    {
      std::ofstream script(script_path());
      // The streams are read before the record's redirection replaces one.
      script << "#!/bin/sh\n"
             << "streams=$(for fd in 0 1 2; do readlink /proc/$$/fd/$fd; done)\n"
             << "{ for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; echo \"$streams\"; } > '" << record_path()
             << "'\n";
    }
    boost::filesystem::permissions(script_path(), boost::filesystem::owner_all);
    use(script_path());
  }
  recording_opener(const recording_opener&) = delete;
  recording_opener& operator=(const recording_opener&) = delete;
  ~recording_opener() {
    platform::replace_desktop_opener("");
    boost::system::error_code ignored;
    boost::filesystem::remove_all(folder, ignored);
  }

  // Names another program (one that need not exist) as the opener.
  void use(const std::string& program) { platform::replace_desktop_opener(program); }

  std::string script_path() const { return (folder / script_name).string(); }
  std::string record_path() const { return (folder / "record").string(); }
  const boost::filesystem::path& folder_path() const { return folder; }

  // The record's whole text (for a FIFO: blocks until the script wrote it).
  std::string record() const {
    std::ifstream in(record_path());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::string expected_record(const std::string& target) {
    return "<" + target + ">\n/dev/null\n/dev/null\n/dev/null\n";
  }

 private:
  boost::filesystem::path folder;
  std::string script_name;
};

}  // namespace corvane::testing
