#pragma once
// The side-by-side windows: the layouts of one, two or four image windows,
// the copies, swaps and clearing of the secondary windows, the copy of a
// secondary window's processing settings to the primary one, the enabled
// state of the multi-window menus and buttons, and the files the windows
// show (their drag pictures, and the clean-up when files leave the list).
// The decisions live in views/base (KMO_MultiwindowLayouts, KMO_WindowCopy)
// and views/window_files.h; this controller answers their ports.
#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

#include "services/kmo_windows_service.h"

class kmo_file_list_service;
class kmo_image_service;
class KMO_Context;
class KMO_ImageControls;
class KMO_InfoPanelsPort;
class KMO_OpeningRoad;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_WindowFiles;
class KMO_WindowFilesParts;
class kmo_display_service;
class thumbnail_data_t;
struct kmo_gui_t;
struct kmo_keyact_t;

// What the side-by-side windows ask of the window: the opening road, made
// after the controller (null until made), the information panels, the
// forced repaint of the image, and whether the grid is shown without
// reading raw data, as the filtering pass knows it (false before the pass
// exists).
class KMO_WindowsWindowPort {
 public:
  virtual ~KMO_WindowsWindowPort() = default;
  virtual KMO_OpeningRoad* openingRoad() const = 0;
  virtual KMO_InfoPanelsPort& infoPanels() const = 0;
  virtual void forceImageRefresh(bool force) = 0;
  virtual bool gridWithoutRawRead() const = 0;
};

// What the layouts, the copies and the windows' file answers work through;
// each is made before the controller and outlives its work.
struct kmo_windows_parts_t {
  kmo_gui_t& gui;
  // The multi-window menus and their entries.
  kmo_keyact_t& keyact;
  KMO_WindowActions& actions;
  // The primary window's processor, whose preset the copy buttons follow.
  KMO_RawProcessor* rawProcessor;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  // The shown file and the displayed list.
  KMO_Context& context;
  // The controls that follow the shown file, the wait for the processing
  // lock, and the thumbnail list whose active file a copy may take.
  KMO_ImageControls& imageControls;
  KMO_WindowCaches& caches;
  thumbnail_data_t* thumbnailData;
  KMO_WindowsWindowPort& late;
};

class KMO_WindowsController : public QObject, private kmo_windows_service {
  Q_OBJECT

 public:
  // `images` pages on and opens the files a copy asks for; `fileList`
  // tells which files are listed.
  KMO_WindowsController(const kmo_windows_parts_t& parts, const KMO_Prefs& prefs,
                        kmo_display_service& display, kmo_image_service& images,
                        kmo_file_list_service& fileList, QObject* parent);
  ~KMO_WindowsController() override;

  // What other features ask of the side-by-side windows.
  kmo_windows_service& service() { return *this; }

  // Shows the layout of `count` secondary windows, or the single window
  // when that layout is already shown.
  void multiWindowModeGenericButton(unsigned count);
  // The "&Multi-window" menu and the layout submenu.
  void enableMultiWindowControls(bool enabled);
  void copyFromOrSwapWithWindow(int window, const QString& name, bool swap);

  // The file an image window shows (-1 primary, 0..2 secondary) and its
  // drag picture; empty for any other window number.
  QString dragFilename(int window);
  QPixmap dragFilenameIcon(int window);
  // The answers behind these queries, which the image views also ask when
  // files are dragged out or dropped; made on first use.
  KMO_WindowFiles& windowFiles();

 public slots:
  // Commands of the action table.
  void multiwindowMode1();
  void multiwindowMode2();
  void multiwindowMode2Copy();
  void multiwindowMode4();
  void multiwindowMode4Copy();
  void copyToWindow0();
  void copyToWindow1();
  void copyToWindow2();
  void copyToWindow0Next();
  void copyToWindow1Next();
  void copyToWindow2Next();
  void copyFromWindow0();
  void copyFromWindow1();
  void copyFromWindow2();
  void swapWithWindow0();
  void swapWithWindow1();
  void swapWithWindow2();
  void copySettingsWindow0();
  void copySettingsWindow1();
  void copySettingsWindow2();
  void clearSubwindow0();
  void clearSubwindow1();
  void clearSubwindow2();

  // The bottom bar's layout buttons.
  void multiWindowModeButton2();
  void multiWindowModeButton4();

  // The view grid's title-bar buttons; the copy button's command is also
  // what other features ask of the side-by-side windows.
  void copyToWindow(int window, bool thenNextFile) override;
  void copyFromWindow(int window, const QString& name);
  void swapWithWindow(int window, const QString& name);
  void copySettingsFromWindow(int window, unsigned mask);
  // The enabled state of the multi-window menus, after a window's file
  // changed or was cleared.
  void setupMultiwindowMenus();

 private:
  // Shows the layout of `mode` secondary windows (0, 1 or 3); with `copy`
  // the primary window's file is copied into the new ones.
  void setMultiwindowMode(int mode, bool copy) override;
  // The copy-settings entries and the title bars' preset buttons, from the
  // primary processor's preset and the secondary windows' presets.
  void enableCopySettingsButtons() override;
  // Empties the secondary windows whose files have left the thumbnail list.
  void checkMultiwindowFiles() override;

  const kmo_windows_parts_t parts_;
  const KMO_Prefs& prefs_;
  kmo_display_service& display_;
  kmo_image_service& images_;
  kmo_file_list_service& fileList_;
  std::unique_ptr<KMO_WindowFilesParts> windowFilesParts_;
};
