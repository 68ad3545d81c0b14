#pragma once
// What the display controls of the primary window do for other features:
// the controls themselves, the sidecar writes that follow their changes,
// the checked state of the display menus' actions, the bottom bar's zoom
// display with the view's cursor, and the primary view's repaints.
#include <QByteArray>
#include <QString>

class KMO_DisplayControls;
class QProgressDialog;
struct kmo_display_xmp_t;

class kmo_display_service {
 public:
  virtual ~kmo_display_service() = default;

  virtual KMO_DisplayControls& displayControls() = 0;
  // The processing-settings sidecar of the shown file, with the given flags.
  virtual void writeRPPS(unsigned flags) = 0;
  // The display controls' record written into the shown file's XMP data.
  virtual void writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags) = 0;
  // Checks or unchecks the action `id` when its state differs.
  virtual void setActionCheckedIfChanged(const QString& id, bool checked) = 0;
  // The zoom display of the bottom bar and the view's cursor follow the
  // main view.
  virtual void updateSBzoomAndCursor() = 0;
  // Repaints the primary view's scene when the main processor holds an
  // image; answers whether it holds one.
  virtual bool repaintShownImage() = 0;
  // The primary scene takes `orientation` and its frame; the image is
  // fitted to the view, the zoom display follows and the view repaints.
  virtual void showOrientation(int orientation) = 0;
  // The focus-peaking indicator of the bottom bar follows the controls.
  virtual void setFPindicator() = 0;
  // The primary view's sharpener made again from the preferences.
  virtual void setupPrimarySharpener() = 0;
  // The contrast control on or off, and a contrast step (0 resets it).
  virtual void enableContrast(bool on) = 0;
  // The bottom bar's exposure buttons on, or off (showing "n/a" when asked).
  virtual void enableExposureButtons() = 0;
  virtual void disableExposureButtons(bool showNA) = 0;
  virtual void contrastChange(int step) = 0;
  // The white-balance part of the bottom bar follows the shown image.
  virtual void setWBSB(bool keepPanel) = 0;
  // The display profile shown in the interface follows the system's.
  virtual void setSystemProfileName() = 0;
  // Leaves the manual white-balance picking.
  virtual void manualWBCancel() = 0;
  // Starts reading the stored maps of the display's profiles on a worker;
  // the next build of the display profiles takes what it read.
  virtual void preloadDisplayProfiles() = 0;
  // The display profiles built again, with an optional progress dialog.
  virtual void makeDisplayProfiles(bool regenerate, int changedProfile, QProgressDialog* progress) = 0;
  // Returns once the newly built grading maps being written to their files
  // are written whole.
  virtual void finishDisplayProfileSaves() = 0;
  // The data of the display profile in use.
  virtual const QByteArray& displayProfileData() const = 0;
  // The whole XMP record of the display controls written with the given flags.
  virtual void writeFullXMP(unsigned flags) = 0;
  // The whole content of an ICC profile file; empty when it cannot be read.
  virtual QByteArray profileFileData(const QString& path) const = 0;
};
