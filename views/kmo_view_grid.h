#pragma once
// KMO_ViewGrid: the central image area of the main window. One primary
// image window and three secondary ones sit in a two-by-two grid, of which
// zero to three secondary windows are shown. Every window is an image view
// with its own display scene and a title bar above it. The grid owns what
// the windows share on the GPU side (the capability record, the
// program-binary entry points, the block shared by all scenes and one GPU
// raw processor per scene) and a raw processor of its own for the images
// opened into secondary windows.
//
// It shows and hides the secondary windows, initialises a secondary scene
// the first time its window is shown, keeps locked windows at the zoom and
// centre of the window the user works in, runs the secondary title bars'
// zoom buttons and relays the windows' drops, clicks, context menus and
// title-bar commands as its own signals. Members live in files by topic:
// the windows (kmo_view_grid_windows.cpp) and the zoom of locked windows
// and the title-bar zoom buttons (kmo_view_grid_zoom.cpp).
//
// Windows are numbered -1 for the primary window and 0, 1, 2 for the
// secondary ones; the arrays below hold window w at w + 1.
#include <QHash>
#include <QMatrix>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QVector4D>
#include <QWidget>
#include <memory>

#include "render/kmo_raw_gpu_processor.h"
#include "render/kmo_scene_shared_block.h"
#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "views/base/kmo_view_fitmode.h"
#include "views/zoom_ports.h"

class KMO_DND_Label;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_Scene;
class KMO_Scene_Base;
class KMO_Shortcuts;
class KMO_View;
class KMO_ViewGroupContainer;
class KMO_ViewTitle;
class KMO_ViewWindowPort;
class QGridLayout;
class QOpenGLWidget;
struct kmo_fontinfo_t;
struct rename_result_t;

class KMO_ViewGrid : public QWidget, public KMO_ZoomViews {
  Q_OBJECT
 public:
  KMO_ViewGrid(unsigned int windowOrder, KMO_GraphicsMode mode, KMO_Shortcuts* shortcuts, KMO_Prefs* prefs,
               QWidget* parent);
  ~KMO_ViewGrid() override;

  // Windows (kmo_view_grid_windows.cpp).
  void setMultiWindowState(unsigned count, bool applyInitialLock, bool force, bool clearHidden);
  // Initialises a secondary scene's GL resources; false when it already
  // was, or when its window has no GL context yet (then it initialises as
  // soon as the window's GL widget gets one).
  bool initGroup(int window);
  void selectShader(int resampleMode, int downsampleMode, int focusDisplay, int focusPeakingMode);
  // Switches the secondary windows' on-screen sharpening on or off (with
  // `rawOnly`, only for windows that show raw data).
  void setupSecondaryUSMEnabled(bool enable, bool rawOnly);
  // Builds the sharpeners of the initialised secondary scenes from the
  // preferences; the primary scene's sharpener is the main window's.
  void setupUSMAll();
  // Copies the source scene's image into the window with zoom, centre and
  // levels and sets its title; false, with the window untouched, while the
  // window has never been on screen and so has no GL resources.
  bool setSceneData(int window, const QString& path, const QString& type, int subImage, KMO_Scene_Base* source,
                    int memoryMode, double imageScale, QPointF centre, double zoom, QVector4D overLevels,
                    QVector4D underLevels);
  void refreshSubview(int window);
  void clearAllFiles();
  void deinitAll();
  // KMO_ZoomViews: the primary view, and the shown window nearest to a
  // global point.
  KMO_View_Base* primaryView() const override;
  KMO_View_Base* findNearestView(QPoint globalPosition, int* window) const override;
  float& rememberedToggleZoom(int window) override;

  // Masks, bit i for secondary window i.
  unsigned lockedMask() const;
  void setLockedMask(unsigned mask);
  unsigned filePresentMask() const;

  void renameFiles(const rename_result_t& result);
  // The main window the views ask for the files they drag out.
  void setWindowPort(KMO_ViewWindowPort* port);
  void applyInterface(const QHash<QString, QString>& styles, const QHash<QString, QString>& dialogStyles,
                      const kmo_fontinfo_t& fontinfo);
  void setScrollbarsPolicy(Qt::ScrollBarPolicy policy, int width);
  void sizeRecalculate(int count);
  // The grid cell of a window as (column, row).
  QPair<int, int> windowIndexes(int window) const;

  // The parts of window w (-1 primary, 0..2 secondary).
  KMO_View* view(int w) const { return views[w + 1]; }
  KMO_Scene* scene(int w) const { return scenes[w + 1]; }
  KMO_ViewTitle* title(int w) const { return titles[w + 1]; }
  KMO_ViewGroupContainer* container(int w) const { return containers[w + 1]; }
  QOpenGLWidget* glWidget(int w) const { return glWidgets[w + 1]; }

  opengl_caps_t caps;
  opengl_load_save_funcs_t funcs;
  KMO_Scene_SharedBlock sharedBlock;
  // The GPU raw processing of each window's scene, at w + 1.
  KMO_RawGPUProcessor gpuProcessors[4];
  unsigned int windowOrder;
  KMO_Prefs* prefs;  // not owned
  std::unique_ptr<KMO_RawProcessor> rawProcessor;
  QGridLayout* gridLayout;
  KMO_ViewGroupContainer* containers[4] = {};
  KMO_View* views[4] = {};
  KMO_DND_Label* messageLabel;
  // Takes the message over the primary image away and shows the image page
  // again; nothing changes when neither is up.
  void hideMessage();
  KMO_Scene* scenes[4] = {};
  QOpenGLWidget* glWidgets[4] = {};
  KMO_ViewTitle* titles[4] = {};
  unsigned shownCount = 0;  // secondary windows shown, 0..3
  int leadingWindow = -2;   // window whose changes locked windows follow; -2 none
  float toggleZooms[4] = {};  // the zoom toggle's memory of each window

 public slots:
  void lockStateChaged(int window, bool locked);
  void clearSubwindow(int window);
  void forcedWindowsUpdate();
  void forcedViewUpdate(int idx, QMatrix matrix);
  void viewZoomUpdated();
  void viewChangeHandler(int window, KMO_View_Fitmode mode, QPointF centre, double zoom);
  void viewActivated(int v);
  void setFitWindow(int window);
  void zoomPlus(int window);
  void zoomMinus(int window);

 signals:
  void ev_mouseclick(QString id, QPoint position);
  void copyButtonClicked(int window, bool thenNextFile);
  void copyBackButtonClicked(int window, QString path);
  void swapButtonClicked(int window, QString path);
  void copySettingsClicked(int window, unsigned mask);
  void someFileCleared();
  void ev_fileDropped(QString path, bool fromInside);
  void ev_fileDroppedtoSecondary(QString path, int window);
  void ev_folderDropped(QString path, int options);
  void ev_secondaryContextMenu(int window, QPoint position);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createPrimaryWindow(KMO_Shortcuts* shortcuts);
  void createSecondaryWindow(int window, KMO_Shortcuts* shortcuts);
  KMO_View* createView(int window, KMO_Shortcuts* shortcuts);
  void connectViews();
  // Whether secondary window i's lock button is checked.
  bool isLocked(int window) const;
  // Whether window w's scene shows an image.
  bool hasImage(int w) const;
  // The zoom-button step of a secondary window: +1 in, -1 out.
  void zoomStep(int window, int direction);
  // Whether the secondary windows sharpen at all: frame buffers and the
  // preference.
  bool sharpeningWanted() const;
  // Builds secondary window i's sharpener from the preferences.
  void setupSharpener(int window);
  // Gives secondary window i the primary window's sharpening state, limited
  // to the settings its sharpener has.
  void followPrimarySharpening(int window);
};
