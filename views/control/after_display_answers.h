#pragma once
// What the end of a display asks of the primary window: the interface that
// follows the shown image (actions, panels, the rating, label and rotation
// controls, the status bar, the filmstrip's centring), the sidecar writes,
// and the thumbnail row of a shown TIFF, PNG or HEIC file. The opening road
// calls these through the port.
#include <QObject>
#include <QString>

#include "browse/opening/base/kmo_after_display_ports.h"
#include "views/control/display_controller.h"

class kmo_culling_service;
class kmo_file_list_service;

class KMO_AfterDisplayAnswers : public QObject, private KMO_AfterDisplayWindowPort {
  Q_OBJECT

 public:
  // Whether the shown file's XMP can be written, and the bottom bar's
  // rating and label, come from `culling`; whether the grid is shown from
  // `fileList`.
  KMO_AfterDisplayAnswers(KMO_DisplayController& display, const kmo_display_parts_t& parts,
                          kmo_culling_service& culling, kmo_file_list_service& fileList, QObject* parent);

  KMO_AfterDisplayWindowPort& port() { return *this; }

 signals:
  // A shown file goes into the recent-files list.
  void wantRememberCurrentFile(const QString& path);

 private:
  void setActionChecked(const QString& action, bool checked) override;
  void setZoomRatioButtonChecked(bool on) override;
  void turnOE() override;
  void turnUE() override;
  void enableSingleFileProcessingActions() override;
  void updateHistogram() override;
  void updateStatsWindow() override;
  void clearStats() override;
  void setCurrentFile(const QString& path, unsigned flags) override;
  void rememberCurrentFile(const QString& path) override;
  void setCurrentFileInFilmstrip() override;
  void setXMPFromGrid() override;
  void enableXMPPanel() override;
  void enableBottomBarRatingLabel() override;
  void initXMPValues(int rating, int label, int rotation, const QString& title,
                     const QString& description) override;
  bool xmpWritable() const override;
  bool singleFileControls() const override;
  void enableXMPControls() override;
  void disableXMPControls(bool xmpEnabled) override;
  void enableRotationControls() override;
  void disableRotationControls() override;
  void restoreViewPosition() override;
  void forceImageRefresh() override;
  void unsupportedImage(const QString& text) override;
  void writeRPPS(unsigned flags) override;
  void writeFullXMP(unsigned mask) override;
  void changeChannelControls() override;
  void setJPEGRAWActions() override;
  void setWBSB(bool keep) override;
  void contrastChange0() override;
  bool gridVisible() const override;
  void setGridControls() override;
  // Repaints the primary window; nothing once closing has begun.
  void updateAll() override;
  void setStatusBarUpdates(bool on) override;
  void updateStatusBar(float ms, int orientation) override;
  int infoLabelLength() const override;
  void updateExif(const QString& path) override;
  void processEventsBriefly() override;
  bool fileSelected(const QString& path) const override;
  void updateStatusBarSelectionStatus(bool selected) override;
  void updateStatusBarFilename() override;
  void setStatusBarVisibility() override;
  bool isTiffPngOrHeic(const QString& path) const override;
  int thumbnailRow(const QString& path) const override;
  bool rowHasThumbnail(int row) const override;
  bool rowMetadataFlag1000(int row) const override;
  void requestThumbnail(const QString& path, unsigned mask, unsigned queueFlags) override;

  KMO_DisplayController& display_;
  const kmo_display_parts_t parts_;
  kmo_culling_service& culling_;
  kmo_file_list_service& fileList_;
};
