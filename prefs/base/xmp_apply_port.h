#pragma once
// What the XMP, settings-sidecar and GPS apply blocks need of the main
// window: the shown file, the XMP writers, the XMP panel and bottom bar, and
// the publication of the XMP configuration and EXIF settings to the
// metadata workers.
#include <QStringList>

class KMO_XMPApplyPort {
 public:
  virtual ~KMO_XMPApplyPort() = default;

  // The main view's raw processor holds raw data.
  virtual bool rawDataLoaded() = 0;
  virtual bool gridVisible() = 0;
  virtual void writeRPPS(unsigned mask) = 0;
  virtual void writeFullXMP(unsigned mask) = 0;

  virtual QStringList xmpLabels() = 0;
  virtual void setXMPPanelButtons(bool rejectButton, bool readOnly, const QStringList& labels) = 0;
  // The bottom bar's reject button and label editor, and the label and
  // exposure action texts.
  virtual void refreshXMPTexts() = 0;
  virtual void setStatusBarVisibility() = 0;
  virtual void showXMPPanel() = 0;

  // Sets the GPS members of the EXIF display settings, then publishes them.
  virtual void publishExifGps(bool shown, int dataSource) = 0;
  virtual void publishXMPConfig() = 0;

  // The current file's label through the XMP configuration; false when
  // the read failed.
  virtual bool readCurrentLabel(int* label) = 0;
  virtual void writeCurrentLabel(int label) = 0;
};
