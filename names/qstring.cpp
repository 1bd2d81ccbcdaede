#include "names/qstring.hpp"

#include <array>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "names/predefined_names.hpp"
#include "names/qstring_registry.hpp"

namespace corvane {

namespace {

constexpr std::uint32_t rotl32(std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

// What each byte value contributes before it is folded in: the byte as signed
// char, widened (0x80..0xFF become 0xFFFFFF80..), then mixed, then turned by
// the fold's rotation: rotating the xor of hash and key is the xor of the two
// rotated, so the key's turn is done here once rather than per byte.
constexpr std::array<std::uint32_t, 256> byte_keys = [] {
  std::array<std::uint32_t, 256> keys{};
  for (int byte = 0; byte < 256; ++byte) {
    auto k = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte)));
    k *= 0xcc9e2d51u;
    keys[static_cast<std::size_t>(byte)] = rotl32(rotl32(k, 15) * 0x1b873593u, 13);
  }
  return keys;
}();

constexpr std::uint32_t fold(std::uint32_t h, unsigned char byte) {
  return (rotl32(h, 13) ^ byte_keys[byte]) * 5u + 0xe6546b64u;
}

// Forces the registry (with the predefined names) into being during static
// initialisation, before any other thread can exist.
const qstring global_empty_name;

}  // namespace

std::uint32_t qstring_hash(const char* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  std::uint32_t h = 0;
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) h = fold(fold(fold(fold(h, bytes[i]), bytes[i + 1]), bytes[i + 2]), bytes[i + 3]);
  for (; i < size; ++i) h = fold(h, bytes[i]);
  return h;
}

qstring_node::qstring_node(const std::string& text_, std::uint32_t hash_) : text(text_), hash(hash_) {}
qstring_node::qstring_node(const char* text_, std::uint32_t hash_) : text(text_), hash(hash_) {}
qstring_node::qstring_node(std::string_view text_, std::uint32_t hash_) : text(text_), hash(hash_) {}

qstring_node::~qstring_node() { qstring_registry::unlink_node(this); }

qstring::qstring() {
  // Never destroyed, so names released by late exit handlers still find it.
  static const qstring* const empty_name = new qstring(qstring_registry::instance().predefined_name(0));
  node = empty_name->node;
}

qstring::qstring(int id) {
  if (id < 0 || id >= predefined_name_count)
    throw std::out_of_range("qstring: no predefined name has id " + std::to_string(id));
  node = qstring_registry::instance().predefined_name(id).node;
}

qstring::qstring(const char* text) {
  if (text == nullptr) {
    *this = qstring();
    return;
  }
  *this = qstring_registry::instance().intern(std::string_view(text));
}

qstring::qstring(const std::string& text) : qstring(qstring_registry::instance().intern(text)) {}

qstring::qstring(std::string&& text) : qstring(qstring_registry::instance().intern(text)) {}

qstring::qstring(std::string_view text) : qstring(qstring_registry::instance().intern(text)) {}

qstring qstring::intern(std::string text) { return qstring(text); }

qstring qstring::join_with_underscore(const qstring& first, const qstring& second) {
  std::string joined;
  joined.reserve(first.size() + 1 + second.size());
  joined.append(first.str()).append(1, '_').append(second.str());
  return qstring(joined);
}

bool qstring::empty() const { return node == qstring().node; }

qstring::utf8_iterator qstring::utf8_begin() const {
  const std::string& t = node->text;
  return utf8_iterator(t.begin(), t.begin(), t.end());
}

qstring::utf8_iterator qstring::utf8_end() const {
  const std::string& t = node->text;
  return utf8_iterator(t.end(), t.begin(), t.end());
}

bool operator<(const qstring& a, const qstring& b) {
  if (a.node == b.node) return false;
  return a.str() < b.str();
}

qstring operator+(const qstring& left, const qstring& right) {
  if (left.empty()) return right;
  if (right.empty()) return left;
  return qstring(left.str() + right.str());
}

std::ostream& operator<<(std::ostream& out, const qstring& name) {
  const std::string& text = name.str();
  return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace corvane
