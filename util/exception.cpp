#include "util/exception.hpp"

#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane {

const char* exception::what() const noexcept {
  // The text lives in the error info, as long as the exception does.
  if (const std::string* text = boost::get_error_info<error_description_info_tag>(*this)) return text->c_str();
  return unnamed_what();
}

std::string exception::diagnostic_text() const { return boost::diagnostic_information(*this, true); }

void exception::log(int level) const noexcept {
  try {
    corvane::log(level, diagnostic_text());
  } catch (...) {
    // Reporting an error must never become a second error.
  }
}

std::string error_description(const boost::exception& e) {
  if (const std::string* text = boost::get_error_info<error_description_info_tag>(e)) return *text;
  return {};
}

bool report_current_exception() {
  try {
    throw;
  } catch (const quit_exception&) {
    return false;
  } catch (const error& e) {
    e.log(log_error);
    return true;
  } catch (const boost::exception& e) {
    error_log("%s", boost::diagnostic_information(e, true));
    return true;
  } catch (const std::exception& e) {
    error_log("%s", e.what());
    return true;
  } catch (...) {
    log(log_error, "<unknown exception>");
    return true;
  }
}

}  // namespace corvane
