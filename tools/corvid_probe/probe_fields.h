#pragma once
// The data-block fields the probe prints, as dotted paths with values
// already written as JSON (numbers, strings, arrays).
#include <string>
#include <utility>
#include <vector>

#include "rawlib/corvid.h"

namespace corvid_probe {

using FieldList = std::vector<std::pair<std::string, std::string>>;

// Fields of the public data block (and the chosen decoder's name).
FieldList dataBlockFields(Corvid& c);
// The parsed TIFF directories, one group per directory.
FieldList directoryFields(const Corvid& c);
// Parses the TIFF directories of a file directly (header at offset 0, then
// the raw and thumbnail choice) and lists the parse result, the
// directories and the data-block fields the parse filled.
FieldList parseTiffFields(const char* file, long long options, long long shot);
// One custom camera row.
FieldList customCameraFields(const corvid_custom_camera_t& row, int index);

std::string jsonString(const char* text, size_t max_len);
std::string jsonString(const std::string& text);

}  // namespace corvid_probe
