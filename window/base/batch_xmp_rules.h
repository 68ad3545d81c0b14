#pragma once
// Whether a batch of checked files may have its XMP written: how many of its
// files may be changed, and whether two of them would share one sidecar.
#include <QList>
#include <QString>

// One file of the batch as the thumbnail list knows it.
struct batch_xmp_file_t {
  QString path;
  bool xmpOff = false;  // its XMP is not to be changed (a path the list lacks: false)
  bool isJpeg = false;
};

struct batch_xmp_inputs_t {
  QList<batch_xmp_file_t> checked;  // in list order
  // The file the single-file keys act on; an empty path is none.
  batch_xmp_file_t target;
  bool targetChecked = false;
  bool writeXMPToJPEGs = false;    // "WriteXMPToJPEGs" above 0
  bool disableIfSameName = false;  // "DisableBatchXMPIfSameName" above 0
  bool keysAsBatch = false;        // feature bit value 4
  int singleFileBatchMode = 0;     // "SingleFileBatchMode"
};

namespace batch_xmp {

// The files of the batch whose XMP may be written; a JPEG counts while XMP
// goes into JPEG files, whatever its XMP-off mark says.
int enabledCount(const batch_xmp_inputs_t& in);
// True when two files of the batch share a complete base name (without
// regard to case) and such batches are refused.
bool hasDoubles(const batch_xmp_inputs_t& in);

}  // namespace batch_xmp
