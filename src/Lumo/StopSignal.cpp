#include "Lumo/StopSignal.h"

#include <csignal>

namespace lumo {

namespace {

volatile std::sig_atomic_t g_Signal = 0;

void OnStopSignal(int signal) { g_Signal = signal; }

} // namespace

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The handler goes after the first signal: a second one acts as usual.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    // Installed before the window system starts, which then leaves them alone.
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

int StopSignal() { return g_Signal; }

} // namespace lumo
