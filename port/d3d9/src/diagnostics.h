#pragma once
// The device's diagnostics: one line on standard error per distinct message, and GL debug output.

namespace d3d9port {

// Writes "d3d9: <what>: <value>" once per distinct text; for values the port does not handle.
void reportOnce(const char* what, unsigned value);

// In debug builds, turns on GL debug output for the current context; each error message names the
// GL call that raised it (Mesa and the common drivers put it in the text) and goes to standard error.
void enableGlDebugOutput();

} // namespace d3d9port
