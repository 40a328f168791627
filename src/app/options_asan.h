// The AddressSanitizer's options built into a program of the sanitizer builds the tests run (the program, the
// window probe, the windows' tests): included by the one unit of each that holds its main.
//
// The leak checker's scan of each thread's dynamic TLS at exit can read a range that does not exist (a bogus
// block recorded for a thread, depending on the program's layout and on which widget library's threads ran),
// and the checker itself then crashes ("Tracer caught signal 11"), failing the run. The dynamic TLS is not
// followed: what it alone holds would be reported, never hidden. Without the sanitizer this defines nothing.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
#endif
