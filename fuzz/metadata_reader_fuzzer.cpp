// Fuzz driver of the metadata reader: the first byte picks the file kind
// (the extension of the scratch file the rest is written to), then the
// reader reads the file's metadata and makes its thumbnail as a metadata
// worker does, with the settings of a fresh installation.
#include <cstddef>
#include <cstdint>

#include <atomic>
#include <QFileInfo>
#include <QGuiApplication>

#include "fuzz/image_fuzz_input.h"
#include "fuzz/input_budget.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/metadata_queue_item.h"
#include "tests/support/metadata/metadata_files.h"
#include "tools/kmo_probe/metadata_run.h"
#include "vocab/dual_file_info.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kmo_fuzz_metadata";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  registerMetadataMetaTypes();
  kmo_probe::publishMetadataDefaults();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (4u << 20)) return 0;
  // The metadata, then a thumbnail made from a preview of up to the readers'
  // pixel budget.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(2 * size, double(kmo::fuzz::kFuzzPixelLimit)),
                                      "a file's metadata and thumbnail");
  static KMO_MetadataRW* reader = new KMO_MetadataRW(1, nullptr);
  const std::vector<std::string>& extensions = kmo::test::fuzzExtensions();
  const QString path = kmo::fuzz::scratch_file(data + 1, size - 1, extensions[data[0] % extensions.size()].c_str());
  unsigned int found = 0;
  reader->metadataReader(DualFileInfo(QFileInfo(path)), found);
  MetadataQueueItem job;
  job.flags = MDQ_MASK_METADATA_THUMB;
  job.file = KMO_FileInfoEx(QFileInfo(path));
  job.thumbSize = QSize(160, 120);
  job.secondSize = QSize(80, 60);
  std::atomic<int> run(1);
  reader->decodeFile(job, run);
  return 0;
}
