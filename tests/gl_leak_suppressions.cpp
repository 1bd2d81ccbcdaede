// Libraries under SDL's OpenGL window keep allocations for the life of the
// process: D-Bus its connection, Mesa's shader compiler its tables, whose
// stacks the fast unwinder cannot follow out of generated code. The code
// under test allocates with operator new, never with calloc.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:__interceptor_calloc\n"; }
