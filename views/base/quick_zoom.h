#pragma once
// The zoom a quick zoom goes to, in image-pixel units, from a value setting
// (0 to 4: a preset of the mouse zoom list, 5: the custom percentage) and
// its custom percentage.
float quickZoomTarget(int value, int customPercent);

// Throttles the wheel: an action may run only when `interval` ms have passed
// since the last one that ran. An interval of 0 lets every step through.
struct KMO_WheelThrottle {
  int interval = 0;        // ms
  long long lastTime = 0;  // ms since the epoch of the last action that ran

  bool pass(long long now);
};
