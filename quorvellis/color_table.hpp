// A shared, copy-on-write table of 256 colours.
#pragma once

#include <atomic>
#include <cstdint>

namespace corvane::quorvellis {

class color_table {
 public:
  // The grey ramp: entry i is i * 0x010101.
  color_table();
  explicit color_table(const std::uint32_t (&entries)[256]);
  color_table(const color_table& other);
  color_table& operator=(const color_table& other);
  ~color_table();

  // Index 0 to 255, not checked.
  std::uint32_t operator[](int index) const { return data->entries[index]; }
  // Makes the table private first, so other handles keep their entries.
  std::uint32_t& at(int index);
  void make_unique();

 private:
  struct shared_entries {
    std::atomic<std::uint32_t> count{1};
    std::uint32_t entries[256];
  };

  static void release(shared_entries* entries);

  // Never null; shared by copies of the handle until one of them writes.
  shared_entries* data;
};

}  // namespace corvane::quorvellis
