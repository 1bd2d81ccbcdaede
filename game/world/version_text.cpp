#include "game/world/version_text.hpp"

#include "core/product.hpp"
#include "game/ui/resource_archive.hpp"

namespace corvane::vantrel {

void load_version_text(fs::archive& resources, std::string& text) {
  if (!text.empty()) return;
  resources.read_text("version.txt", text);
  if (!text.empty() && text.back() == '\n') text.pop_back();
}

const std::string& version_text() {
  static std::string text;
  load_version_text(resource_archive, text);
  return text;
}

const std::string& window_title() {
  static const std::string title = std::string(product_title) + " v" + version_text();
  return title;
}

}  // namespace corvane::vantrel
