// The cap of every wait of the tests for an event (a window shown, a process started or ended, an answer, a
// line written): far above any honest delay, so that a slow machine (two cores kept busy by other work, a
// sanitizer build) makes a test slow, never red. A wait that should end at once ends at once; only a fault
// reaches the cap. Waits meant to time out (a check that nothing happens) keep their own short delays.
#pragma once

namespace attente_essais {

inline constexpr int kPlafondMs = 60000;

}  // namespace attente_essais
