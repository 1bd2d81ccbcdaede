#include "quorvellis/null_render_target.hpp"

namespace corvane::quorvellis {

namespace {

// Constant-initialised, so no other static initialiser can see it unbuilt;
// its destructor does nothing.
constinit null_render_target the_null_target(0, 0);

}  // namespace

null_render_target& null_render_target::instance() { return the_null_target; }

}  // namespace corvane::quorvellis
