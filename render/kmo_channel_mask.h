#pragma once
// The channel an image window displays.
enum KMO_ChannelMask : int {
  CHANNEL_RGB = 0,
  CHANNEL_RED = 1,
  CHANNEL_GREEN = 2,
  CHANNEL_BLUE = 4,
  CHANNEL_MONO = 7,  // luminance of red, green and blue
};
