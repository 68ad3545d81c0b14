// Fuzz driver of the CR3 H.265 preview buffer: the atom scan, the size and
// decoder configuration records, and the decoder's own walk up to the H.265
// engine (none runs here, so nothing is decoded).
#include <cstddef>
#include <cstdint>

#include "decode/canon_heif_decoder.h"
#include "fuzz/input_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a CR3 preview buffer's walk");
  const QList<image_atom_t> atoms = canon_heif_decoder::getAtoms(data, qint64(size));
  for (const image_atom_t& atom : atoms) {
    canon_heif_decoder::readhvcC(atom.payload, atom.payloadSize);
    quint32 width = 0, height = 0;
    canon_heif_decoder::readCISZ(atom.payload, atom.payloadSize, width, height);
  }
  std::atomic<int> run{1};
  heif_decoder_rgbimage image;
  canon_heif_decoder().parse_heif_preview(K265_PRIO_BACKGROUND, run, data, qint64(size), 3, 8, true, image);
  return 0;
}
