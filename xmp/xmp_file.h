#pragma once
// XMP inside an image file, through the toolkit's file handlers: open for
// reading or for update, fetch the XMP, ask whether a tree can be put, put
// it and close, which rewrites the file when it was opened for update.
#include <QString>

#include <cstdint>
#include <optional>

#include <exempi/xmp.h>

#include "xmp/xmp_tree.h"

// Open options of the toolkit, as used by the readers and writers.
constexpr uint32_t XMP_FILE_READ_SMART = XMP_OPEN_READ | XMP_OPEN_USESMARTHANDLER;              // 0x21
constexpr uint32_t XMP_FILE_READ_SCAN = XMP_OPEN_READ | XMP_OPEN_USEPACKETSCANNING;             // 0x41
constexpr uint32_t XMP_FILE_UPDATE_SMART = XMP_OPEN_FORUPDATE | XMP_OPEN_USESMARTHANDLER;       // 0x22
constexpr uint32_t XMP_FILE_UPDATE_SCAN = XMP_OPEN_FORUPDATE | XMP_OPEN_USEPACKETSCANNING;      // 0x42

class KMO_XmpFile {
 public:
  KMO_XmpFile();
  // A file still open is closed without writing.
  ~KMO_XmpFile();
  KMO_XmpFile(const KMO_XmpFile&) = delete;
  KMO_XmpFile& operator=(const KMO_XmpFile&) = delete;

  // The format the toolkit finds for the file (XMP_FT_UNKNOWN when none).
  static XmpFileType formatOf(const QString& path);

  // Opens the file with the toolkit's open options; false when it cannot.
  // A file already open is closed first, without writing.
  bool open(const QString& path, uint32_t options);
  bool isOpen() const { return open_; }
  // The file's XMP into tree, which is emptied first: found, absent (the
  // file holds none; the toolkit may also answer found with an empty tree)
  // or failed (the toolkit reported an error).
  xmp_get_t getXmp(KMO_XmpTree& tree);
  bool canPutXmp(const KMO_XmpTree& tree);
  // Keeps a copy of the tree for the file (false when the toolkit cannot
  // put it); the file is rewritten only by close().
  bool putXmp(const KMO_XmpTree& tree);
  // Closes the file; with XMP_CLOSE_SAFEUPDATE an update is written to a
  // temporary file that then replaces the original. False when the toolkit
  // reported an error (the file counts as closed either way; a tree the
  // toolkit refused leaves the file as it was).
  bool close(uint32_t options = XMP_CLOSE_NOOPTION);

  // The toolkit's complaint about the last call that failed; kept off the
  // error stream. A failed fetch of the XMP is logged once per file
  // ("Unreadable XMP in <file>: <reason>").
  const QString& lastError() const { return lastError_; }

 private:
  // Closes an open file without writing, dropping a tree kept for it.
  void discard();

  XmpFilePtr file_ = nullptr;
  bool open_ = false;
  std::optional<KMO_XmpTree> pending_;  // the tree close() writes
  QString path_;
  QString lastError_;
};
