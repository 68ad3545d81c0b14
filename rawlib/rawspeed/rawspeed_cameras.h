#pragma once
// The camera descriptions the two rawspeed generations read (rawspeed's
// camera-description XML, root element "Cameras"), carried as text and
// written by tools/generators/gen_rawspeed_cameras.py from each generation's
// own data/cameras.xml.
#include <cstddef>

// The old generation's: one piece per line, each with its line end, joined
// in order before parsing.
extern const char* const kmo_rawspeed_old_camera_lines[];
extern const size_t kmo_rawspeed_old_camera_line_count;

// The current generation's: one text, terminated.
extern const char kmo_rawspeed_current_cameras[];
extern const size_t kmo_rawspeed_current_cameras_length;
