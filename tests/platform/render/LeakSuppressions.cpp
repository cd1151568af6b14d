// The leak checker's built-in suppressions for the programs that open SDL
// windows and devices: the same list as tests/lsan.supp, system libraries only.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
