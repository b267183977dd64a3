// Options every program of the sanitizer build starts with (a *SAN_OPTIONS
// variable adds to them): a finding ends the run with status 86, and only the
// third-party leaks listed in lsan.supp are let go.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:exitcode=86"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
