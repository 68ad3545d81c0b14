#pragma once
// Mirror encoder of the Samsung NX1 compressed strip: it codes target sample
// planes block by block with the choices a test asks for (flat or motion
// prediction, motion repeats, skip blocks, range escapes, error-bound codes)
// and keeps the reconstruction the decoder must produce.
#include <cstdint>
#include <functional>
#include <vector>

namespace kmo::test {

struct Nx1Header {
  int version = 0x5633;  // up to 0x5632 format 1, above format 2
  int cfaPhase = 0;
  int bitDepth = 12;
  int errorBoundPeriod = 1;
  int width = 646;
  int height = 436;
  int tileWidth = 0;
  int flags = 0;         // format 2 only; format 1 behaves as 7
  int errorBoundStep = 4;
  int initialLevel = 512;
};

// What one block codes. Motions 0..6 predict from the line above, 7 is flat.
struct Nx1BlockChoice {
  int motion = 7;
  bool repeatMotion = false;  // one bit: keep the previous block's motion
  bool skip = false;          // the prediction plus the error bound stands
  int errorBoundCode = 0;     // 0 keep, 1 minus step, 2 plus step, 3 set from errorBoundValue
  int errorBoundValue = 0;
  bool escapeRanges = false;  // code every range as an escape
  bool negativeRanges = false;// a group without residuals takes a range below 0 when it can
};

using Nx1Chooser = std::function<Nx1BlockChoice(int line, int column)>;
using Nx1Sampler = std::function<int(int plane, int line, int column)>;

struct Nx1Strip {
  std::vector<uint8_t> bytes;       // header and lines
  std::vector<uint16_t> planes[3];  // what the decoder reconstructs
  int lineLength = 0;
  std::vector<uint16_t> raw;        // the raw image, header width as pitch
};

// Codes the target samples (clamped to the bit depth) with the chosen blocks.
Nx1Strip encodeNx1(const Nx1Header& header, const Nx1Sampler& target, const Nx1Chooser& choose);

// The 16 header bytes alone.
std::vector<uint8_t> nx1HeaderBytes(const Nx1Header& header);

// A big-endian Samsung file around a strip: IFD0 names the NX1 compression
// and lists two SubIFDs, the second of which locates the strip.
std::vector<uint8_t> nx1File(const Nx1Header& header, const std::vector<uint8_t>& strip);

}  // namespace kmo::test
