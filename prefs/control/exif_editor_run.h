#pragma once
// How the EXIF display editor runs: modally on the screen; tests answer it
// in place.
class KMO_EXIF_Editor;

class KMO_ExifEditorRun {
 public:
  virtual ~KMO_ExifEditorRun() = default;
  // 1 when the editor was accepted.
  virtual int run(KMO_EXIF_Editor& editor) = 0;
};

// The editor's own exec().
class KMO_ExifEditorExec : public KMO_ExifEditorRun {
 public:
  int run(KMO_EXIF_Editor& editor) override;
};
