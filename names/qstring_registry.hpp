// The one process-wide table of live name nodes. Reached only through qstring.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "names/qstring.hpp"
#include "names/qstring_table.hpp"
#include "names/read_mostly_lock.hpp"

namespace corvane {

class qstring_registry {
 public:
  // Created on first use and never destroyed: exit handlers that release
  // names still find it.
  static qstring_registry& instance();

  qstring intern(const std::string& text) { return intern(std::string_view(text)); }
  qstring intern(std::string_view text);
  const qstring& predefined_name(int id) const;

 private:
  friend class qstring_node;
  qstring_registry();
  // Called by a dying node: removes its entry, found by its table key and
  // identity.
  static void unlink_node(qstring_node* node) noexcept;
  void unlink(qstring_node* node) noexcept;
  // A new reference to a live node of this text, or null; the caller holds
  // the lock, shared or exclusive.
  qstring_node* find_live(std::uint32_t key, std::string_view text) const;
  // A new node of this text, entered in the table; the caller holds the lock
  // exclusively, or shared inside the lock's owner section.
  qstring add_node(std::uint32_t key, std::string_view text, std::uint32_t hash);

  // The registry once its construction has begun; null if that failed.
  static qstring_registry* constructed;

  // Names are made and dropped off the main thread too (the scripted-music
  // source on the audio thread). Finding a live node takes the lock shared;
  // adding a node and unlinking a dying one take it exclusively, or add
  // under the shared hold while that is the owner's biased one. A dying
  // node's storage is freed only after its unlink, so a node found under
  // the shared lock stays readable while the lock is held.
  read_mostly_lock mutex;
  // Entries hold no reference. Every live node has exactly one entry; a node
  // whose count reached 0 is never handed out again, though its entry stays
  // until its destructor unlinks it.
  qstring_table table;
  // predefined[i] is the node of id i and keeps it alive for the whole run.
  std::vector<qstring> predefined;
  // The id of the next node; never re-enters the predefined range.
  std::int32_t next_id = 0;
};

}  // namespace corvane
