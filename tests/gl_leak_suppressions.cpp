// Libraries under SDL's OpenGL window keep allocations for the life of the
// process: D-Bus its connection, Mesa's shader compiler its tables (calloc),
// whose stacks the fast unwinder cannot follow out of generated code, and
// Mesa's software driver a buffer (realloc) that is reported only after the
// driver was unloaded, so no frame of it can be named. The code under test
// allocates with operator new, never with calloc or realloc.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:__interceptor_calloc\nleak:__interceptor_realloc\n";
}

// The sanitizer runtime's hook on __tls_get_addr guesses where a library's
// dynamic thread-local block begins and how long it is from the 16 bytes in
// front of it when the block starts 16 bytes into a page, and under the
// address sanitizer those bytes are its own allocation header. Mesa's
// driver, loaded at run time, uses such a block on the test's thread: the
// made-up range sends the leak checker's scan at exit outside the process's
// memory ("Tracer caught signal 11"). Without the hook the blocks are still
// scanned, as heap blocks the thread's own thread-local data leads to.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
