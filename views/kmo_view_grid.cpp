/*
 * Builds the image area and answers for its windows as a group. The constructor creates the
 * primary window first, since it fills in the capability record and the block that all four scenes
 * are given, then the three secondary windows, and finally wires the views and hides the secondary
 * ones. From then on the signals of views and title bars arrive at the grid, which handles them in
 * its own slots or passes them on as its own signals. The other methods turn title-bar state into
 * bit masks and back, restyle the windows and work out their size hints.
 */
#include "views/kmo_view_grid.h"

#include <QDebug>
#include <QGridLayout>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QVariant>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <algorithm>

#include "app/base/kmo_fontinfo.h"
#include "vocab/kmo_prefs.h"
#include "vocab/rename_result.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "panels/kmo_dnd_label.h"
#include "views/kmo_view.h"
#include "views/kmo_view_group_container.h"
#include "views/kmo_view_title.h"
#include "vocab/pref_keys.h"

KMO_ViewGrid::KMO_ViewGrid(unsigned int windowOrder, KMO_GraphicsMode mode, KMO_Shortcuts* shortcuts,
                           KMO_Prefs* prefs, QWidget* parent)
    : QWidget(parent),
      caps(mode),
      windowOrder(windowOrder),
      prefs(prefs),
      rawProcessor(std::make_unique<KMO_RawProcessor>(prefs)) {
  setContentsMargins(0, 0, 0, 0);
  gridLayout = new QGridLayout(this);
  gridLayout->setVerticalSpacing(1);
  gridLayout->setContentsMargins(0, 0, 0, 0);

  messageLabel = new KMO_DND_Label(this);
  messageLabel->setMinimumWidth(10);
  messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  messageLabel->setWordWrap(true);

  // The message label has to exist by now, because the primary container takes it. connectViews()
  // in turn needs all four views, so it comes after both creation steps.
  createPrimaryWindow(shortcuts);
  for (int i = 0; i < 3; ++i) createSecondaryWindow(i, shortcuts);
  connectViews();
  // `force` is needed because the shown count is already 0 and the call would otherwise return at
  // once, leaving the secondary containers and the primary title bar unhidden. With `clearHidden`
  // off, no someFileCleared is emitted during construction.
  setMultiWindowState(0, false, true, false);
}

KMO_ViewGrid::~KMO_ViewGrid() {
  // The scenes use the capability record, the shared block and the GL
  // widgets: they go first, while all of those still live.
  for (KMO_Scene*& scene : scenes) {
    // The destructor body runs before the members are destroyed and before the QWidget base
    // deletes the child widgets, which is what makes this order hold.
    delete scene;
    scene = nullptr;
  }
}

// Makes the part that primary and secondary windows have in common and enters it in the arrays at
// `window` + 1, so the primary window (-1) takes slot 0.
KMO_View* KMO_ViewGrid::createView(int window, KMO_Shortcuts* shortcuts) {
  auto* view = new KMO_View(shortcuts, prefs, this);
  glWidgets[window + 1] = new QOpenGLWidget;
  // The view takes ownership of the GL widget, which is why that is created without a parent.
  // Viewport settings such as accepting drops must follow this call, as it replaces the previous
  // viewport.
  view->setViewport(glWidgets[window + 1]);
  view->viewport()->setAcceptDrops(true);
  view->windowNumber = window;
  views[window + 1] = view;
  return view;
}

void KMO_ViewGrid::createPrimaryWindow(KMO_Shortcuts* shortcuts) {
  KMO_View* view = createView(-1, shortcuts);
  // The log marks when a frame of the primary view has reached the screen.
  connect(glWidgets[0], &QOpenGLWidget::frameSwapped, this, [] { qDebug() << "primary frame shown"; });
  auto* title = new KMO_ViewTitle(-1, this);
  title->setupPrimaryButtons(windowOrder);
  connect(title, &KMO_ViewTitle::copyButtonClicked, this, &KMO_ViewGrid::copyButtonClicked);
  titles[0] = title;
  containers[0] = new KMO_ViewGroupContainer(view, messageLabel, title, this);
  // Bit 0 of `windowOrder` picks the column: 0 puts the primary window on the left, 1 on the
  // right. windowIndexes() gives the same cell.
  gridLayout->addWidget(containers[0], 0, int(windowOrder & 1u), 1, 1);

  // Clamped to 0..3, so a stored 7 acts as 3. The mode is set before the first scene is handed the
  // record's address.
  caps.setCompatibilityMode(std::clamp(kmo_prefInt(prefs, pref_key::GPUCompatibilityMode3), 0, 3));
  auto* scene = new KMO_Scene(&caps, &sharedBlock, glWidgets[0], this);
  if (kmo_prefInt(prefs, pref_key::SyncUpload) >= 1)
    scene->textureFlags |= TEXFLAG_SYNC_UPLOAD;
  else
    scene->textureFlags &= ~unsigned(TEXFLAG_SYNC_UPLOAD);
  scenes[0] = scene;
  scene->rawGPUProcessor = &gpuProcessors[0];

  // The secondary scenes are given this same block, so these values are read from the preferences
  // once and not again per window.
  sharedBlock.backgroundGrey = kmo_prefOption(prefs, pref_key::BackgroundTone);
  sharedBlock.edgeColorIndex = kmo_prefOption(prefs, pref_key::FP_EdgeColor);
  sharedBlock.detailColorIndex = kmo_prefOption(prefs, pref_key::FP_DetailColor);
  sharedBlock.exposureMarkOpacity = kmo_prefFloat(prefs, pref_key::OeUeOpacity);
  scene->updateFramePen();
  view->setScene(scene);
}

void KMO_ViewGrid::createSecondaryWindow(int window, KMO_Shortcuts* shortcuts) {
  KMO_View* view = createView(window, shortcuts);
  view->viewport()->setCursor(Qt::ArrowCursor);
  auto* title = new KMO_ViewTitle(window, this);
  title->setupSecondaryButtons(windowOrder);
  titles[window + 1] = title;
  auto* scene = new KMO_Scene(&caps, &sharedBlock, glWidgets[window + 1], this);
  scenes[window + 1] = scene;
  scene->rawGPUProcessor = &gpuProcessors[window + 1];
  view->setScene(scene);
  auto* box = new KMO_ViewGroupContainer(view, nullptr, title, this);
  containers[window + 1] = box;
  const QPair<int, int> cell = windowIndexes(window);
  // windowIndexes() returns (column, row) while addWidget() expects row before column, hence the
  // swapped order.
  gridLayout->addWidget(box, cell.second, cell.first, 1, 1);

  connect(title, &KMO_ViewTitle::clearButtonClicked, this, &KMO_ViewGrid::clearSubwindow);
  connect(title, &KMO_ViewTitle::copyBackButtonClicked, this, &KMO_ViewGrid::copyBackButtonClicked);
  connect(title, &KMO_ViewTitle::swapButtonClicked, this, &KMO_ViewGrid::swapButtonClicked);
  connect(title, &KMO_ViewTitle::copySettingsClicked, this, &KMO_ViewGrid::copySettingsClicked);
  connect(title, &KMO_ViewTitle::lockButtonChanged, this, &KMO_ViewGrid::lockStateChaged);
  connect(title, &KMO_ViewTitle::zoomStringClicked, this, &KMO_ViewGrid::setFitWindow);
  connect(title, &KMO_ViewTitle::plusButtonClicked, this, &KMO_ViewGrid::zoomPlus);
  connect(title, &KMO_ViewTitle::minusButtonClicked, this, &KMO_ViewGrid::zoomMinus);
  // A window shown before the main window is on screen has no GL context
  // yet: its scene initialises when the GL widget gets one, and then takes
  // the primary window's sharpening as far as its own settings reach.
  connect(glWidgets[window + 1], &QOpenGLWidget::resized, this, [this, window] {
    // initGroup() returns true only on the call that does the initialising, so later resizes leave
    // the window's sharpening state alone. A hidden window is skipped here and gets its turn in
    // setMultiWindowState().
    if (containers[window + 1]->isVisible() && initGroup(window)) followPrimarySharpening(window);
  });
}

void KMO_ViewGrid::connectViews() {
  for (int i = 0; i < 3; ++i) {
    KMO_View* v = view(i);
    connect(v, &KMO_View::ev_Repainted, this, &KMO_ViewGrid::viewChangeHandler);
    connect(v, &KMO_View::ev_fileDropped, this, &KMO_ViewGrid::ev_fileDropped);
    connect(v, &KMO_View::ev_fileDroppedtoSecondary, this, &KMO_ViewGrid::ev_fileDroppedtoSecondary);
    connect(v, &KMO_View::ev_folderDropped, this, &KMO_ViewGrid::ev_folderDropped);
    connect(v, &KMO_View::ev_mouseclick, this, &KMO_ViewGrid::ev_mouseclick);
    connect(v, &KMO_View::ev_UserInteracted, this, &KMO_ViewGrid::viewActivated);
    connect(v, &KMO_View::ev_Resized, this, &KMO_ViewGrid::viewZoomUpdated);
    connect(v, &KMO_View::ev_fileContextMenu, this, &KMO_ViewGrid::ev_secondaryContextMenu);
  }
  // The primary view gets a shorter list: its clicks, context menus and resizes are not connected
  // here.
  KMO_View* primary = view(-1);
  connect(primary, &KMO_View::ev_Repainted, this, &KMO_ViewGrid::viewChangeHandler);
  connect(primary, &KMO_View::ev_fileDropped, this, &KMO_ViewGrid::ev_fileDropped);
  connect(primary, &KMO_View::ev_folderDropped, this, &KMO_ViewGrid::ev_folderDropped);
  connect(primary, &KMO_View::ev_UserInteracted, this, &KMO_ViewGrid::viewActivated);
}

// Bit 0 of `windowOrder` mirrors the columns and leaves the rows alone. Unmirrored, the primary
// window is at (0, 0) and windows 0, 1 and 2 are at (1, 0), (0, 1) and (1, 1); mirrored, window 2
// moves to (0, 1).
QPair<int, int> KMO_ViewGrid::windowIndexes(int window) const {
  const int mirror = int(windowOrder & 1u);
  if (window < 0) return {mirror, 0};
  return {((window + 1) % 2) ^ mirror, (window + 1) / 2};
}

bool KMO_ViewGrid::isLocked(int window) const {
  const KMO_ViewTitle* bar = title(window);
  return bar && bar->lockButton && bar->lockButton->isChecked();
}

bool KMO_ViewGrid::hasImage(int w) const { return scene(w) && scene(w)->imageShown; }

// Locks on windows 0 and 2 give 1 + 4 = 5; setLockedMask(5) restores them and unlocks window 1.
unsigned KMO_ViewGrid::lockedMask() const {
  unsigned mask = 0;
  for (int i = 0; i < 3; ++i)
    if (isLocked(i)) mask |= 1u << i;
  return mask;
}

void KMO_ViewGrid::setLockedMask(unsigned mask) {
  for (int i = 0; i < 3; ++i) title(i)->setLocked((mask >> i) & 1u);
}

// A window counts as holding a file when its name label carries a non-empty `_fullpath` property.
// A property that was never set reads as an empty string and so counts as no file.
unsigned KMO_ViewGrid::filePresentMask() const {
  unsigned mask = 0;
  for (int i = 0; i < 3; ++i)
    if (!title(i)->fileNameLabel->property("_fullpath").toString().isEmpty()) mask |= 1u << i;
  return mask;
}

void KMO_ViewGrid::renameFiles(const rename_result_t& result) {
  for (int i = 0; i < 3; ++i) {
    const QString path = title(i)->fileNameLabel->property("_fullpath").toString();
    if (path.isEmpty()) continue;
    // The lookup uses the lower-case path, so the map's keys must be lower case too or a renamed
    // file is not found.
    const auto found = result.renameMap.constFind(path.toLower());
    if (found != result.renameMap.constEnd()) title(i)->setFilename1(found.value());
  }
}

void KMO_ViewGrid::applyInterface(const QHash<QString, QString>& styles, const QHash<QString, QString>& dialogStyles,
                                  const kmo_fontinfo_t& fontinfo) {
  for (KMO_ViewTitle* bar : titles) bar->applyStyle(styles, dialogStyles, fontinfo);
  const QString viewStyle = styles.value(QStringLiteral("secondaryViewStyle"));
  for (KMO_View* v : views) v->setStyleSheet(viewStyle);
  messageLabel->setStyleSheet(styles.value(QStringLiteral("gridMessageStyle")));
}

// Both fields are written before applyScrollBarPolicy(), which takes no arguments and works from
// the view's own state.
void KMO_ViewGrid::setScrollbarsPolicy(Qt::ScrollBarPolicy policy, int width) {
  for (KMO_View* v : views) {
    v->scrollBarPolicy = policy;
    v->scrollBarWidth = width;
    v->applyScrollBarPolicy();
  }
}

// Every container gets the same hint, hidden ones included. In a grid of 1000 x 800, a count of 0
// gives 998 x 798 and a count of 3 gives 496 x 398.
void KMO_ViewGrid::sizeRecalculate(int count) {
  const int w = width(), h = height();
  QSize hint(w - 2, h - 2);
  if (count == 1 || count == 2)
    hint = QSize(w / 2 - 4, h - 2);
  else if (count == 3)
    hint = QSize(w / 2 - 4, h / 2 - 2);
  for (KMO_ViewGroupContainer* box : containers) box->setSizeHint(hint);
}

void KMO_ViewGrid::resizeEvent(QResizeEvent* event) {
  const QSize change = event->size() - event->oldSize();
  // A change of at most one pixel in both directions keeps the present hints. A change in the
  // number of windows does not depend on this, as setMultiWindowState() recalculates by itself.
  if (std::abs(change.width()) > 1 || std::abs(change.height()) > 1) sizeRecalculate(int(shownCount));
  QWidget::resizeEvent(event);
}

void KMO_ViewGrid::hideMessage() {
  if (!messageLabel->text().isEmpty()) messageLabel->clear();
  QStackedWidget* pages = container(-1) ? container(-1)->pages : nullptr;
  if (pages && pages->currentIndex() != 0) pages->setCurrentIndex(0);
}
