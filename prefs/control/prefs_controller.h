#pragma once
// The preferences' controller: the preferences dialog and what applies its
// pages' changes, the interface style put on the window's parts, the EXIF
// display preferences, the keyboard shortcut editor with the keys it gives
// the actions, and the clearing of the "recently used" lists.
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "prefs/base/prefs_dialog_service.h"
#include "prefs/control/prefs_parts.h"

class KMO_ExifEditorRun;
class KMO_Prefs_Dialog;
class KMO_PrefsApplierPort;
class KMO_WindowPrefsApplierPort;

class KMO_PrefsController : public QObject, public KMO_PrefsDialogService {
  Q_OBJECT

 public:
  // Works through its parts; owned by `parts.window`.
  explicit KMO_PrefsController(const kmo_prefs_parts_t& parts);
  ~KMO_PrefsController() override;

  // The preferences dialog, a child of the window, made on first use: the
  // window's start needs none of it. Once made it holds the start value of
  // "Simple folders handling", answers its pages' questions to the running
  // program (drive types, program rescans), shows what the program told the
  // service (graphics, display profile), and its live interface previews
  // reach changeInterface and its bottom-bar editor bottomBarEditorWanted.
  KMO_Prefs_Dialog* dialog();
  // The dialog when it is made; null before.
  KMO_Prefs_Dialog* madeDialog() const { return dialog_; }
  // Records the value "Simple folders handling" has at start, which the
  // dialog compares the user's choice with.
  void initDialogStartValue();

  // Rebuilds the style tables, channel colours, dialog and menu styles and
  // the font record from the theme preferences; after the deferred start-up
  // also the scenes' background and marker settings.
  void runStyleFactory();
  // Puts the interface style on screen: the window, the view grid, the grid
  // area, the panels, the filmstrip and grid, the bottom bar, the small
  // dialogs and the folder icons. `refitExif` is kept for the callers' sake.
  void applyInterface(bool refitExif);
  // The panel, filmstrip and grid part of applyInterface.
  void applySubWindowsStyle();
  // Gives every action the keys of its registry entry, or none while the
  // entry needs an optional feature that is switched off.
  void resetShortcuts();

  // The applier's redisplay of the current image with rebuilt colour data,
  // and its forced refresh.
  void redisplayForPreferences();
  void forceImageRefreshForPreferences();

  // The window's side of the applier, made on first use; what the dialog's
  // changes are applied through.
  KMO_PrefsApplierPort& applierPort();

  // Runs the EXIF display editor of editExifPrefs; replaced by tests. Made
  // on first use when empty.
  std::shared_ptr<KMO_ExifEditorRun> exifEditorRun;

 signals:
  // The dialog's "Edit bottom bar items".
  void bottomBarEditorWanted();
  // What applying the preferences asks of other features: the shown image
  // drawn again from the raw processor's data, and repainted at once; the
  // under- and overexposure marks following their actions; the histogram
  // and statistics panels fed again from the shown image; the filmstrip's
  // and the grid's thumbnail sizes following their parameters.
  void wantImageRedisplayed();
  void wantImageRefreshed();
  void wantExposureMarksFollowed();
  void wantInformationPanelsUpdated();
  void wantThumbnailSizesFollowed();
  // The rename dialog's history is forgotten.
  void wantRenameHistoryCleared();

 public slots:
  // Commands of the action table and of the menus.
  void showPreferences();
  void showPreferencesEP();
  void showKeyboardEditor() override;
  void runCleanRecentLists();
  // The EXIF panel's "EXIF Display Preferences".
  void editExifPrefs();
  // A live preview of the dialog's interface choices.
  void changeInterface(const QList<int>& values);

 private:
  // KMO_PrefsDialogService.
  void selectPreferencesSection(int section) override;
  void showPreferencesSection(int section) override;
  int realDialogFont() const override;
  void setGraphicsCaps(int caps, bool sharpening, const QString& renderer) override;
  void setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures) override;
  void setDisplayProfileName(const QString& name) override;

  // The display profile's name in the dialog's colour management section.
  void showDisplayProfileName();

  kmo_prefs_parts_t p;
  KMO_Prefs_Dialog* dialog_ = nullptr;
  // What the dialog is given when it is made.
  bool simpleFoldersAtStart_ = false;
  struct graphics_t {
    bool capsKnown = false, featuresKnown = false;
    int caps = 0;
    bool sharpening = false;
    QString renderer;
    bool programBinaries = false, desktopGL = false, floatTextures = false;
  } graphics_;
  bool displayProfileKnown_ = false;
  QString displayProfileName_;
  // The window's side of the applier, made on first use.
  std::shared_ptr<KMO_WindowPrefsApplierPort> applierPort_;
};
