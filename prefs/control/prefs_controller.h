#pragma once
// The preferences' controller: the preferences dialog and what applies its
// pages' changes, the interface style put on the window's parts, the EXIF
// display preferences, the keyboard shortcut editor with the keys it gives
// the actions, and the clearing of the "recently used" lists.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "prefs/base/prefs_dialog_service.h"
#include "prefs/control/prefs_parts.h"

class KMO_EXIF_Editor;
class KMO_Prefs_Dialog;
class KMO_PrefsApplierPort;
class KMO_WindowPrefsApplierPort;

class KMO_PrefsController : public QObject, public KMO_PrefsDialogService {
  Q_OBJECT

 public:
  // The work of other features the preferences start. The controller is
  // made before the other controllers; none of these is called before the
  // composition root has made them.
  struct services_t {
    // The shown image drawn again from the raw processor's data.
    std::function<void()> displayImage;
    // The shown image repainted at once.
    std::function<void()> forceImageRefresh;
    // The copy-settings buttons of the side-by-side windows follow the images.
    std::function<void()> enableCopySettingsButtons;
    // The under- and overexposure marks follow their actions.
    std::function<void()> turnExposureMarks;
    // The histogram and statistics panels fed again from the shown image.
    std::function<void()> updateInformationPanels;
    // The filmstrip's and the grid's thumbnail sizes follow their parameters.
    std::function<void()> thumbnailSizesChanged;
    // The running program forgets a "recently used" list the store no
    // longer has: the recent files and folders with their menu entries, the
    // copy and move destinations (read again from the store), the rename
    // dialog's history.
    std::function<void()> clearRecentFiles;
    std::function<void()> clearRecentFolders;
    std::function<void()> loadRecentCopyToFolders;
    std::function<void()> loadRecentMoveToFolders;
    std::function<void()> clearRenameHistory;
  };

  // Works through its parts; owned by `parts.window`.
  KMO_PrefsController(const kmo_prefs_parts_t& parts, services_t services);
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

  // KMO_PrefsDialogService.
  void selectPreferencesSection(int section) override;
  void showPreferencesSection(int section) override;
  int realDialogFont() const override;
  void setGraphicsCaps(int caps, bool sharpening, const QString& renderer) override;
  void setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures) override;
  void setDisplayProfileName(const QString& name) override;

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

  // Runs the EXIF display editor of editExifPrefs modally: 1 when accepted.
  // Tests replace it. Unset: the dialog's own exec().
  std::function<int(KMO_EXIF_Editor&)> exifEditorExec;

 signals:
  // The dialog's "Edit bottom bar items".
  void bottomBarEditorWanted();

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
  // The display profile's name in the dialog's colour management section.
  void showDisplayProfileName();

  kmo_prefs_parts_t p;
  services_t services_;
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
