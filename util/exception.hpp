// The exception family: every failure of the program is one of these, thrown
// with BOOST_THROW_EXCEPTION so it carries its location and typed error info.
#pragma once

#include <exception>
#include <string>

#include <boost/exception/all.hpp>
#include <boost/throw_exception.hpp>

namespace corvane {

using error_description_info_tag = boost::error_info<struct error_description_info_tag_, std::string>;
using file_name_info_tag = boost::error_info<struct file_name_info_tag_, std::string>;
using line_info_tag = boost::error_info<struct line_info_tag_, int>;
using column_info_tag = boost::error_info<struct column_info_tag_, int>;
using stream_pos_info_tag = boost::error_info<struct stream_pos_info_tag_, int>;

class exception : public boost::exception, public std::exception {
 public:
  ~exception() override = default;
  // The attached description, so that whoever reports the failure through
  // std::exception says what failed; unnamed_what() when none is attached.
  const char* what() const noexcept override;
  // Boost's verbose diagnostic text: location, type, what() and every tag.
  std::string diagnostic_text() const;
  // Writes diagnostic_text() to the log at `level`; never throws.
  void log(int level) const noexcept;

 protected:
  // The class's own name for a failure thrown without a description.
  virtual const char* unnamed_what() const noexcept { return "corvane::exception"; }
};

class error : public exception {
 public:
  error() = default;
  explicit error(const std::string& description) { *this << error_description_info_tag(description); }

 protected:
  const char* unnamed_what() const noexcept override { return "corvane::error"; }
};

class data_error : public error {
 public:
  data_error() = default;
  explicit data_error(const std::string& description) : error(description) {}

 protected:
  const char* unnamed_what() const noexcept override { return "corvane::data_error"; }
};

class parse_error : public data_error {
 public:
  explicit parse_error(const std::string& description) : data_error(description) {}
  parse_error(const std::string& file_name, int line, int column, const std::string& description) {
    *this << file_name_info_tag(file_name) << line_info_tag(line) << column_info_tag(column)
          << error_description_info_tag(description);
  }
  parse_error(const std::string& file_name, int stream_pos, const std::string& description) {
    *this << file_name_info_tag(file_name) << stream_pos_info_tag(stream_pos)
          << error_description_info_tag(description);
  }

 protected:
  parse_error() = default;
  const char* unnamed_what() const noexcept override { return "corvane::parse_error"; }
  friend class bin_istream;
  friend class istring;
};

class file_not_found : public error {
 public:
  explicit file_not_found(const std::string& file_name) { *this << file_name_info_tag(file_name); }
  const char* what() const noexcept override { return "file not found"; }
};

class quit_exception : public exception {
 protected:
  const char* unnamed_what() const noexcept override { return "corvane::quit_exception"; }
};

class serialization_error : public data_error {
 public:
  serialization_error() = default;
  explicit serialization_error(const std::string& description) : data_error(description) {}

 protected:
  const char* unnamed_what() const noexcept override { return "corvane::serialization_error"; }
};

// Call only inside a catch handler: classifies the exception in flight and
// logs it at level 4. Returns false for a quit_exception (nothing logged).
bool report_current_exception();

// The description attached to an exception of the family, or "" when none.
std::string error_description(const boost::exception& e);

}  // namespace corvane
