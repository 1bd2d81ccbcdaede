// A standard stream (std::istream or std::ostream) that owns its stream
// buffer. Without a buffer the stream is bad, so every operation fails.
#pragma once

#include <memory>
#include <streambuf>

namespace corvane::fs {

template <typename Stream>
class generic_stream : public Stream {
 public:
  generic_stream() : Stream(nullptr) {}
  generic_stream(const generic_stream&) = delete;
  generic_stream& operator=(const generic_stream&) = delete;
  // Detached first: the buffer dies before the stream that points at it.
  ~generic_stream() override { this->rdbuf(nullptr); }

  // Replaces (and deletes) the owned buffer; a null buffer leaves the stream
  // bad, a real one leaves it good.
  void install_buffer(std::unique_ptr<std::streambuf> buffer) {
    this->rdbuf(nullptr);
    owned_buffer = std::move(buffer);
    this->rdbuf(owned_buffer.get());
  }
  bool has_buffer() const { return owned_buffer != nullptr; }

 private:
  std::unique_ptr<std::streambuf> owned_buffer;
};

}  // namespace corvane::fs
