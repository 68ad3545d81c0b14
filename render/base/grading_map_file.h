#pragma once
// The PNG files of the colour-grading maps, kept in the application's local
// data folder (render/base/local_data_folder.h). A map file holds
// the map's bytes read as 32-bit ARGB pixels (little-endian), so its PNG red
// sample is the cell's B byte and its blue sample the R byte; reading it back
// as 32-bit ARGB restores the bytes unchanged.
#include <QString>

struct transform_buf_t;

// The map at `path` when the file is usable: its folder exists and is
// readable, it is a readable regular file of more than 20000 bytes and loads
// as a 1024 x 2048 non-premultiplied 32-bit ARGB image. Null otherwise, so
// the map is built again. The caller owns the result.
transform_buf_t* kmo_loadGradingMapFile(const QString& path);

// Writes `map` to `path` as a PNG file; false when the write fails.
bool kmo_saveGradingMapFile(const transform_buf_t& map, const QString& path);
