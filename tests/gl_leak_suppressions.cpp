// Libraries under SDL's OpenGL window keep allocations for the life of the
// process: D-Bus its connection, Mesa's shader compiler its tables (calloc),
// whose stacks the fast unwinder cannot follow out of generated code, and
// Mesa's software driver a buffer (realloc) that is reported only after the
// driver was unloaded, so no frame of it can be named. The code under test
// allocates with operator new, never with calloc or realloc.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:__interceptor_calloc\nleak:__interceptor_realloc\n";
}
