// Child program of the file-node tests: queues writes below the folder given
// as its argument and returns from main without flushing, so the writes are
// finished by the mount table's destruction after main.
#include <string>

#include "util/fs/cache.hpp"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = std::string("ROOT") + argv[1] + "/late/f";
  const std::string content(64 * 1024, 'e');
  for (int i = 0; i < 20; ++i) corvane::fs::get_node(folder + std::to_string(i))->write(content);
  return 0;
}
