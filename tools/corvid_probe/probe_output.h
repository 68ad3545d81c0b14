#pragma once
// Image files the probe writes for outside comparison tools.
#include <string>

#include "rawlib/corvid.h"

namespace corvid_probe {

// Writes the decoded raw frame: binary PGM (16-bit big-endian) for one
// value per pixel, PPM (16-bit) for three- or four-colour pixels (the first
// three channels), PFM for floating-point data. Returns an error text, or
// an empty string on success.
std::string dumpRaw(const Corvid& c, const std::string& path);

// Writes the unpacked preview: JPEG and JPEG XL bytes as they are, bitmaps
// as PPM (8- or 16-bit). Returns an error text or an empty string.
std::string writeThumbnail(const Corvid& c, const std::string& path);

}  // namespace corvid_probe
