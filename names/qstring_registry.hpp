// The one process-wide table of live name nodes. Reached only through qstring.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <boost/unordered_map.hpp>

#include "names/qstring.hpp"

namespace corvane {

class qstring_registry {
 public:
  // Created on first use and never destroyed: exit handlers that release
  // names still find it.
  static qstring_registry& instance();

  qstring intern(const std::string& text);
  const qstring& predefined_name(int id) const;

 private:
  friend class qstring_node;
  qstring_registry();
  // Called by a dying node: removes its entry, found by hash and identity.
  static void unlink_node(qstring_node* node) noexcept;
  void unlink(qstring_node* node) noexcept;

  // The registry once its construction has begun; null if that failed.
  static qstring_registry* constructed;

  // Taken around intern and unlink: a few users (the scripted-music source)
  // make and drop names off the main thread.
  std::mutex mutex;
  // hash -> live node; entries hold no reference. Every live node has exactly
  // one entry; a node whose count reached 0 is never handed out again.
  boost::unordered_multimap<std::uint32_t, qstring_node*> table;
  // predefined[i] is the node of id i and keeps it alive for the whole run.
  std::vector<qstring> predefined;
  // The id of the next node; never re-enters the predefined range.
  std::int32_t next_id = 0;
};

}  // namespace corvane
