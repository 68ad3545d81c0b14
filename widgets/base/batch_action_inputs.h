#pragma once
// What the batch commands' enabled states, visibility and texts are computed
// from when the number of checked files changes.
#include <QString>

struct batch_action_inputs_t {
  int count = 0;                  // checked files
  int xmpCount = 0;               // checked files whose XMP may be written
  bool xmpDoubles = false;        // two checked files would share one sidecar
  bool xmpWritable = false;       // XMP in use and not read-only
  bool movesAllowed = true;       // neither subfolder browsing nor a fixed list
  bool undeleteEnabled = false;
  bool showXMPReject = false;
  quint32 featureBits = 0;
  int folderPathBytes = 0;        // UTF-8 length of the current (else opened) folder
  QString rejectedFolderName;     // shown name of the reject destination
  QString trashFolderName;
  QString selectedSubfolderName;
};

namespace menu_rules {

// Whether a batch run of external programs may start: refused for more than
// 100 files whose command line (count x (folder length + 10)) would pass
// 129999 bytes.
bool batchRunAllowed(int count, int folderPathBytes);

}  // namespace menu_rules
