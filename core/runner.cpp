/*
 * Runs the game's entry function inside a fixed order of set-up and teardown and turns the outcome
 * into an exit status. run_main answers a version query before any set-up, otherwise it stores the
 * command line, which do_run_main needs for the project path and the date option. The local
 * objects of do_run_main carry the teardown, so their order of declaration matters. The date
 * option leaves an offset that local_time_now adds to the clock.
 */
#include "core/runner.hpp"

#include <array>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/nowide/filesystem.hpp>
#include <boost/nowide/iostream.hpp>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/auto_init.hpp"
#include "core/config_dir.hpp"
#include "core/product.hpp"
#include "core/profiler.hpp"
#include "core/project.hpp"
#include "util/command_line.hpp"
#include "util/exception.hpp"
#include "util/fs/cache.hpp"
#include "util/log.hpp"
#include "util/log_file.hpp"
#include "util/log_format.hpp"
#include "util/native_path.hpp"
#include "util/platform/console_title.hpp"

namespace corvane {

namespace {

// Zero, meaning the real time, until a valid date argument sets it.
boost::posix_time::time_duration clock_offset;

bool is_version_query(std::string_view arg) { return arg == "--version" || arg == "-version" || arg == "-v"; }

// Runs on every way out of the game: the profile and the pending writes,
// while the log and the services still work.
struct exit_step {
  // An exception leaving a destructor would end the process, so failures are reported here and the
  // status from entry stands.
  ~exit_step() {
    try {
      profile_report();
      fs::flush_all();
    } catch (...) {
      report_current_exception();
    }
  }
};

int do_run_main(int (*entry)()) {
  try {
    if (startup_hook()) return 0;
    boost::nowide::nowide_filesystem();
    set_console_title(product_title);
    const std::vector<std::string>& arguments = command_line_arguments();
    init_project(arguments.empty() ? std::string() : arguments.front());
    // Closed in reverse order after the services stopped, so their last
    // lines reach both files.
    const log_file general_log(get_config_dir() / to_path("log.txt"), log_info);
    const log_file error_log(get_config_dir() / to_path("error_log.txt"), log_error);
    // Comes after the log files are open, so that the message about an invalid date reaches them.
    apply_date_option();
    auto_init_scope services;
    // Declared last so that it is destroyed first, before the services stop and the logs close.
    exit_step exit;
    return entry();
  } catch (...) {
    // A reported error must not end as success; a quit request is a normal end.
    return report_current_exception() ? 1 : 0;
  }
}

}  // namespace

int run_main(int argc, char** argv, int (*entry)()) {
  for (int i = 1; i < argc; ++i) {
    if (is_version_query(argv[i])) {
      boost::nowide::cout << format_string("%s %s\n%s", product_title, product_version, product_notice)
                          << product_web_address << '\n'
                          << std::flush;
      return 0;
    }
  }
  init_command_line(argc, argv);
  return do_run_main(entry);
}

void apply_date_option() {
  static bool applied = false;
  if (applied) return;
  applied = true;
  const std::string prefix = "--date=";
  // The last valid date wins; an invalid one is logged and leaves the offset as it was.
  for (const std::string& arg : command_line_arguments()) {
    if (arg.rfind(prefix, 0) != 0) continue;
    try {
      const auto now = boost::posix_time::second_clock::local_time();
      const boost::gregorian::date date = boost::gregorian::from_string(arg.substr(prefix.size()));
      // Only the date moves: at 14:00 on 10 May, an argument naming 1 May of that year gives minus
      // nine days, and the clock still reads 14:00.
      clock_offset = boost::posix_time::ptime(date, now.time_of_day()) - now;
    } catch (const std::exception& e) {
      log_format(log_error, "Invalid date: '%s'", e.what());
    }
  }
}

boost::posix_time::ptime local_time_now() { return boost::posix_time::second_clock::local_time() + clock_offset; }

}  // namespace corvane
