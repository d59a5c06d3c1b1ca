// The reset of the system's globals between unit tests. The program starts
// once with each global at its start value; a test binary runs many tests
// in one process, so every fixture starts (and ends) each test through
// ResetAllForTests instead of resetting the globals it happens to know of.
#pragma once

// Puts every global of the system back to its start value: the allocator's
// failure switch off, no host (the screen services forget the last test's),
// the screen cleared, the key tables and the dispatchers as before start-up,
// the window pile empty, and the default options, colours and rows of the
// editors as the program starts with them. Allocates nothing.
void ResetAllForTests() noexcept;

// The window system's part alone, for tests that take the windows down
// between rounds of one test: the pile emptied (its slot array given back),
// no window current, output back on the physical screen.
void ResetWindowSystemForTests() noexcept;
