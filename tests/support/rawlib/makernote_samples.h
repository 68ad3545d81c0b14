#pragma once
// Real camera files whose maker notes are read by driving the TIFF parser
// at the TIFF header wherever the file keeps it, and CR3 files whose Canon
// note ("CMT3" box) is handed straight to the maker-note dispatcher.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test {

// Where the TIFF header with the EXIF data stands: at the start or in the
// EXIF segment of a JPEG.
enum class NoteHolder { Tiff, Jpeg, Cr3 };

struct SampleNoteRun {
  std::vector<uint8_t> bytes;
  std::unique_ptr<Corvid> c = std::make_unique<Corvid>();
  int error = 0;       // error kind raised, 0 for none
  bool found = false;  // the TIFF header or the note was found
  Corvid* operator->() { return c.get(); }
};

std::vector<uint8_t> readSampleBytes(const std::string& relative);
// Parses the sample's TIFF data (or its CR3 note, with make "Canon").
std::unique_ptr<SampleNoteRun> runSampleNote(const std::string& relative, NoteHolder holder);

}  // namespace kmo::test
