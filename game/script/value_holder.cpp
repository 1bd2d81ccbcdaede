#include "game/script/value_holder.hpp"

namespace corvane::vantrel {

namespace {

// The live holders, newest first.
value_holder* newest = nullptr;
std::size_t live = 0;
// Set while free_holder deletes; the holders whose count reaches 0 then
// wait here, newest first, and are deleted by the outermost call in turn.
bool deleting = false;
value_holder* waiting = nullptr;

}  // namespace

value_holder::value_holder() noexcept : object(holder_tag{}), next_(newest) {
  if (newest) newest->previous_ = this;
  newest = this;
  ++live;
}

value_holder::~value_holder() {
  if (!waiting_) unlink();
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
    holder->waiting_ = true;
    holder->next_ = waiting;
    waiting = holder;
    return;
  }
  deleting = true;
  delete holder;
  while (waiting) {
    value_holder* next = waiting;
    waiting = next->next_;
    delete next;
  }
  deleting = false;
}

std::size_t free_unreachable_holders() {
  std::vector<value_holder*> holders;
  holders.reserve(live);
  for (value_holder* h = newest; h; h = h->next_) {
    holders.push_back(h);
    h->unexplained_ = h->ref_count();
    h->reached_ = false;
  }
  // Every handle a holder holds on a holder is explained; what is left
  // comes from outside. A holder at count 0 (on the stack, or being built)
  // is outside too, and so is all it holds.
  std::vector<object*> held;
  for (const value_holder* h : holders) {
    held.clear();
    h->append_held(held);
    for (object* o : held)
      if (o->holds_values()) --static_cast<value_holder*>(o)->unexplained_;
  }
  std::vector<value_holder*> reaching;
  for (value_holder* h : holders)
    if (h->unexplained_ > 0 || h->ref_count() == 0) {
      h->reached_ = true;
      reaching.push_back(h);
    }
  while (!reaching.empty()) {
    const value_holder* h = reaching.back();
    reaching.pop_back();
    held.clear();
    h->append_held(held);
    for (object* o : held) {
      if (!o->holds_values()) continue;
      auto* inner = static_cast<value_holder*>(o);
      if (inner->reached_) continue;
      inner->reached_ = true;
      reaching.push_back(inner);
    }
  }
  // Held here while their references go, so none is freed under the walk.
  std::vector<object_ptr> unreached;
  for (value_holder* h : holders)
    if (!h->reached_) unreached.emplace_back(h);
  for (const object_ptr& h : unreached) static_cast<value_holder&>(*h).drop_references();
  return unreached.size();
}

std::size_t live_value_holders() { return live; }

}  // namespace corvane::vantrel
