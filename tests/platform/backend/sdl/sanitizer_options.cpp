// A real window loads the X server's client libraries, D-Bus and GL drivers, which keep memory
// until exit, some of it from libraries already unloaded by then: leak checks of this program
// would only report them. Memory errors are still checked.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
