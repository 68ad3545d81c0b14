#pragma once
// Priority of a request to the H.265 decoder threads.
enum K265_prio_t : int {
  K265_PRIO_BACKGROUND = 0,  // background work
  K265_PRIO_PREFETCH = 1,    // prefetch of a neighbour
  K265_PRIO_DISPLAY = 2,     // the image on screen
};
