#include "game/script/value_holder.hpp"

#include <unordered_map>

namespace corvane::vantrel {

namespace {

// The live holders, newest first.
value_holder* newest = nullptr;
std::size_t live = 0;
// Set while free_holder deletes; the holders whose count reaches 0 then
// wait here, newest first, and are deleted by the outermost call in turn.
bool deleting = false;
value_holder* waiting_list = nullptr;

}  // namespace

value_holder::value_holder() noexcept : object(holder_tag{}), next_(newest) {
  if (newest) newest->previous_ = this;
  newest = this;
  ++live;
}

value_holder::~value_holder() {
  if (!waiting()) unlink();
  --live;
}

void value_holder::unlink() noexcept {
  if (previous_)
    previous_->next_ = next_;
  else
    newest = next_;
  if (next_) next_->previous_ = previous_;
  previous_ = next_ = nullptr;
}

void free_holder(object* target) noexcept {
  auto* holder = static_cast<value_holder*>(target);
  if (deleting) {
    // Its destructor would free what it holds inside this one's: wait.
    holder->unlink();
    holder->previous_ = holder;
    holder->next_ = waiting_list;
    waiting_list = holder;
    return;
  }
  deleting = true;
  delete holder;
  while (waiting_list) {
    value_holder* next = waiting_list;
    waiting_list = next->next_;
    delete next;
  }
  deleting = false;
}

std::size_t free_unreachable_holders() {
  // Per holder: the handles on it that no holder holds, then whether
  // something outside the holders reaches it.
  struct mark {
    int unexplained;
    bool reached;
  };
  std::unordered_map<const object*, mark> marks;
  marks.reserve(live);
  for (const value_holder* h = newest; h; h = h->next_) marks.emplace(h, mark{h->ref_count(), false});
  // Every handle a holder holds on a holder is explained; what is left
  // comes from outside. A holder at count 0 (on the stack, or being built)
  // is outside too, and so is all it holds.
  std::vector<object*> held;
  for (const value_holder* h = newest; h; h = h->next_) {
    held.clear();
    h->append_held(held);
    for (const object* o : held)
      if (const auto m = marks.find(o); m != marks.end()) --m->second.unexplained;
  }
  std::vector<const value_holder*> reaching;
  for (auto& [h, m] : marks)
    if (m.unexplained > 0 || h->ref_count() == 0) {
      m.reached = true;
      reaching.push_back(static_cast<const value_holder*>(h));
    }
  while (!reaching.empty()) {
    const value_holder* h = reaching.back();
    reaching.pop_back();
    held.clear();
    h->append_held(held);
    for (const object* o : held) {
      const auto m = marks.find(o);
      if (m == marks.end() || m->second.reached) continue;
      m->second.reached = true;
      reaching.push_back(static_cast<const value_holder*>(o));
    }
  }
  // Held here while their references go, so none is freed under the walk.
  std::vector<object_ptr> unreached;
  for (value_holder* h = newest; h; h = h->next_)
    if (!marks.find(h)->second.reached) unreached.emplace_back(h);
  for (const object_ptr& h : unreached) static_cast<value_holder&>(*h).drop_references();
  return unreached.size();
}

std::size_t live_value_holders() { return live; }

}  // namespace corvane::vantrel
