#ifndef LUMO_STOPSIGNAL_H
#define LUMO_STOPSIGNAL_H

namespace lumo {

// SIGTERM, SIGINT and SIGHUP (the terminal went away) ask the program to end. Once CatchStopSignals has run
// they only raise a flag that every stage polls (loading, the frame loop,
// scripted playback), so the program shuts down the normal way, promptly,
// instead of dying mid-write or ignoring them. A second one ends the program
// at once, as it would without this.
void CatchStopSignals();

// The signal that asked the program to stop, or 0.
int StopSignal();

} // namespace lumo

#endif
