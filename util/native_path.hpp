// Native file-system paths and their UTF-8 text. On this platform the native
// path is narrow and its bytes are the UTF-8 text itself.
#pragma once

#include <string>

#include <boost/filesystem/path.hpp>

namespace corvane {

using path_t = boost::filesystem::path;

// The UTF-8 bytes become the native path unchanged.
path_t to_path(const std::string& utf8_name);

// As to_path, after creating the missing folders of the name's parent chain;
// throws boost::filesystem::filesystem_error when they cannot be made.
path_t to_path_creating_parent(const std::string& utf8_name);

// The native string through decode_text, so a stored byte-order mark or CR is
// normalised like any other text; bad UTF-8 is logged, never rejected.
std::string to_utf8(const path_t& path);

}  // namespace corvane
