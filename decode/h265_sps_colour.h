#pragma once
// The colour signal an H.265 sequence parameter set describes in its video
// usability information: range, primaries, transfer and matrix.
#include <cstddef>
#include <cstdint>

struct h265_sps_colour_t {
  bool signalType = false;         // video_signal_type_present_flag
  bool fullRange = false;
  bool colourDescription = false;  // colour_description_present_flag
  uint16_t primaries = 2, transfer = 2, matrix = 2;
};

// Reads the first sequence parameter set of a byte stream (NAL units
// behind start codes). False when there is none or it is cut short before
// its video usability information.
bool h265_sps_colour(const uint8_t* stream, size_t size, h265_sps_colour_t& colour);
