#pragma once
// KMO_OpenedFileInterface: the window's interface as the opening road
// makes it follow an opened file, for the main road and the secondary one:
// the views and panels, the EXIF and histogram panels, the status bar and
// the actions. The file menu and the display controls are told by signals,
// which the composition root connects to their features. A child of the
// opening controller; GUI thread only.
#include <QObject>
#include <QString>

#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/control/opening_controller.h"

class kmo_file_list_service;
class kmo_image_service;

class KMO_OpenedFileInterface : public QObject, public KMO_RoadInterfacePort {
  Q_OBJECT

 public:
  // `images` looks at the filmstrip again later.
  KMO_OpenedFileInterface(const kmo_opening_parts_t& parts, kmo_image_service& images, QObject* parent);
  // The list shown (whether the grid is), made after the controller.
  void setFileList(kmo_file_list_service& fileList) { fileList_ = &fileList; }

  bool gridViewVisible() override;
  bool isGridWithoutRawRead() override;
  bool filmstripOnScreen() override;
  void showFoldersPanel() override;
  bool isRaw(const QString& path, int tiffMode) override;
  bool fileSelected(const QString& path) const override;
  void setCurrentFolder(const QString& folder) override;
  void setCurrentFile(const QString& path, unsigned flags) override;
  void fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags) override;
  void setXMPFromGrid() override;
  void noFile(int count, bool keepActivation) override;
  void clearMainProcessorData() override;
  void unsupportedImage(const QString& text, const QString& name) override;
  void clearExifDisplay() override;
  void updateExif(const QString& name, const QString& path) override;
  void dimInformationPanels() override;
  bool histogramDisabled() override;
  void disableHistogram(bool hint) override;
  void setWBSB(bool keep) override;
  void updateStatusBar(float ms, int orientation) override;
  void updateStatusBarSelectionStatus(bool selected) override;
  void updateStatusBarFilename(bool clear, const QString& name) override;
  void setStatusBarUpdatesEnabled(bool on) override;
  void setActionEnabled(const QString& name, bool on) override;
  // Looks at the filmstrip's visible rows again `ms` from now.
  void scheduleFilmstripViewTimer(int ms) override;

 signals:
  // The file menu and the display controls follow an opened file.
  void fileMenuFollows(int opts, const QString& path, bool noFiles, int count, unsigned flags);
  void displayControlsFollow(bool keep);

 private:
  const kmo_opening_parts_t parts_;
  kmo_image_service& images_;
  kmo_file_list_service* fileList_ = nullptr;
};
