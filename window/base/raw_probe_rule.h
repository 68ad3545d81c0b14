#pragma once
// Whether a file counts as RAW, from what the window's probe decoder found
// when it opened the file. Mode 0 never asks the decoder; mode 2 takes any
// raw data of a candidate; mode 1 also needs a TIFF-like file's maker in the
// known-raw-TIFF table.
#include <QString>

struct kmo_raw_probe_facts_t {
  bool opened = false;         // the decoder opened the file
  bool hasRawData = false;     // its raw image count is not 0
  bool tiffExtension = false;  // the extension marks a TIFF
  unsigned filters = 0;        // colour filter pattern code; 0 none
  QString extensionUpper;      // the file's extension in upper case
  // The decoder's normalised maker is listed in the known-raw-TIFF table
  // under its identification code.
  bool makerListed = false;
};

bool kmo_probeIsRaw(const kmo_raw_probe_facts_t& facts, int mode, int nonBayerTiffIsNotRaw);
