#pragma once
// Display colour management of the primary window: the display profile,
// the grading maps of the processing profiles and of embedded profiles,
// the system profile's name for the preferences, and the reaction to
// graphics driver settings that break the display's texture lookups.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "browse/opening/base/kmo_display_ports.h"
#include "views/control/display_controller.h"

class KMO_GradingMapSaves;
class KMO_MarksCommands;
class KMO_StoredGradingMaps;
class QProgressDialog;

class KMO_ColourProfiles : public QObject, public KMO_GradingMapPort {
  Q_OBJECT

 public:
  // `marks` are drawn again once the driver's filtering has switched
  // grading off.
  KMO_ColourProfiles(const kmo_display_parts_t& parts, KMO_MarksCommands& marks, QObject* parent);
  ~KMO_ColourProfiles() override;

  // Starts reading the stored maps of the display's profiles on a worker;
  // the next build of the display profiles takes what it read.
  void preloadDisplayProfiles();
  // Finds the display profile and installs the grading maps of the
  // processing profiles: all of them with `regenerate`, else the working
  // space's. `changedProfile` (-1 none) names a processing profile whose map
  // is released first.
  void makeDisplayProfiles(bool regenerate, int changedProfile, QProgressDialog* progress);
  // Waits for the grading maps being written to their files.
  void finishSaves();
  // The map of an image's embedded profile `key`; 0 installed (already or
  // now), 1 failed.
  int checkOrCreateProfile(const QString& key, const QByteArray& iccProfile, bool mono) override;
  // The whole content of a file, or empty when it cannot be read.
  static QByteArray loadICMFile(const QString& path);
  // Describes the system display profile for the preferences.
  void setSystemProfileName();
  // The display's ICC profile data (empty while none is known).
  const QByteArray& displayProfileData() const { return displayProfileData_; }
  // What names the display profile in messages: "System-wide Monitor
  // profile", the manual profile's path or "sRGB assumed for display".
  const QString& displayProfileLabel() const { return displayProfileLabel_; }
  // The system display profile as the preferences describe it.
  const QString& systemProfileName() const { return systemProfileName_; }
  // The modal box of colour-profile problems and of the graphics driver
  // warning (icon, title, rich text); tests replace it.
  using colour_message_t = std::function<void(int icon, const QString& title, const QString& text)>;
  colour_message_t colourMessage;
  void showColourMessage(int icon, const QString& title, const QString& text);

 signals:
  // GPU raw processing was switched off in the preferences: the opening
  // road's GPU rendering follows.
  void gpuProcessingSwitchedOff();

 public slots:
  // The graphics driver forces texture filtering that breaks grading, GPU
  // raw processing and sharpening: warns and switches them off.
  void warnAnisoFiltering();

 private:
  // The map of one processing profile, on the GUI thread; 0 installed, 1
  // failed.
  int makeSingleDisplayProfile(int index, const QString& displayKey, const QByteArray& displayProfile);
  // The display's profile data by the settings, the system's or sRGB, and
  // the label saying which it is.
  QByteArray readDisplayProfile(QString& label) const;

  const kmo_display_parts_t parts_;
  KMO_MarksCommands& marks_;
  QByteArray displayProfileData_;
  QString displayProfileLabel_;
  QString systemProfileName_;
  // The grading-map files being written; waited for when the profiles go.
  std::shared_ptr<KMO_GradingMapSaves> gradingMapSaves_;
  // The stored maps being read ahead of the next build of the maps.
  std::unique_ptr<KMO_StoredGradingMaps> storedMaps_;
};
