// The main window's central area: the splash window, the central stack
// with the view grid and the thumbnail-grid area, and the bottom bar's
// white-balance list.
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "vocab/pref_values.h"
#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/thumbnails_controller.h"
#include "help/help_controller.h"
#include "widgets/kmo_splash.h"
#include "panels/kmo_bb_combo.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "panels/kmo_dnd_label.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/window_files.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"
#include "vocab/pref_keys.h"

namespace {

// The role under which a combo box's standard model keeps an item's flags.
constexpr int kItemFlagsRole = Qt::UserRole - 1;

QLabel* headerLabel(QWidget* parent, QHBoxLayout* layout) {
  auto* label = new QLabel(parent);
  layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

}  // namespace

void KMO_MainWindow::makeSplash(bool logStartup, int mode, bool withOkButton) {
  if (splash) return;
  auto* window = new KMO_splash(14, mode, logStartup, withOkButton, QApplication::palette(), this);
  connect(window, &KMO_splash::licenseRequested, this, [this] {
    if (helpController_) helpController_->showLicense();
  });
  splash = window;
}

void KMO_MainWindow::setSplashPalete(const QPalette& palette) {
  if (auto* window = qobject_cast<KMO_splash*>(splash)) window->setpix(palette);
}

void KMO_MainWindow::createMainWindow() {
  gui.centralStack = new QStackedWidget(this);
  gui.viewGrid = new KMO_ViewGrid(unsigned(prefClamped(prefs, pref_key::MultiWindowOrder)), ::KMO_GraphicsMode(graphicsMode),
                                  &keyact.shortcuts, &prefs, gui.centralStack);
  gui.centralStack->addWidget(gui.viewGrid);

  gui.gridContainer = new QWidget(gui.centralStack);
  gui.gridContainer->setObjectName(QStringLiteral("gridContainer"));
  gui.gridContainer->setCursor(Qt::ArrowCursor);
  gui.gridContainerLayout = new QVBoxLayout(gui.gridContainer);
  gui.gridContainerLayout->setContentsMargins(1, 1, 1, 1);

  gui.gridHeader = new QWidget(gui.gridContainer);
  gui.gridHeader->setCursor(Qt::ArrowCursor);
  gui.gridHeader->setFocusPolicy(Qt::NoFocus);
  gui.gridHeader->setContentsMargins(10, 0, 10, 0);
  gui.gridHeaderLayout = new QHBoxLayout(gui.gridHeader);
  gui.gridHeaderLayout->setContentsMargins(0, 0, 0, 0);
  gui.gridHeaderLabel1 = headerLabel(gui.gridHeader, gui.gridHeaderLayout);
  gui.gridHeaderLabel2 = headerLabel(gui.gridHeader, gui.gridHeaderLayout);
  gui.gridHeaderLayout->addStretch(41);
  gui.gridParamsButton = new QPushButton(gui.gridHeader);
  gui.gridParamsButton->setToolTip(QStringLiteral("Thumbnail display parameters"));
  gui.gridParamsButton->setCursor(Qt::ArrowCursor);
  gui.gridParamsButton->setFocusPolicy(Qt::NoFocus);
  gui.gridParamsButton->setMenu(thumbnailData->gridParams.topMenu);
  gui.gridHeaderLayout->addWidget(gui.gridParamsButton, 0, Qt::AlignRight);
  gui.gridContainerLayout->addWidget(gui.gridHeader);

  gui.gridStack = new QStackedWidget(gui.gridContainer);
  gui.gridStack->addWidget(thumbnailData->gridView);
  gui.gridMessageLabel = new KMO_DND_Label(gui.gridStack);
  gui.gridMessageLabel->setMinimumWidth(10);
  gui.gridMessageLabel->setAlignment(Qt::AlignCenter);
  gui.gridStack->addWidget(gui.gridMessageLabel);
  gui.gridContainerLayout->addWidget(gui.gridStack);

  gui.centralStack->addWidget(gui.gridContainer);
  gui.gridStack->setCurrentIndex(0);
  gui.centralStack->setCurrentIndex(0);
  setCentralWidget(gui.centralStack);
  setAcceptDrops(true);
  if (prefs.ints.value(pref_key::StartupLogging) > 0) qDebug() << "STARTUP: Dragndrop enabled";

  KMO_View* primary = gui.viewGrid->view(-1);
  gui.viewGrid->setWindowPort(&windowsController_->windowFiles());
  // Home and End always reach the slot; "NavigationKeysProcessing" decides
  // there whether the other navigation keys go on to the filmstrip.
  connect(primary, &KMO_View::ev_KeyCaught, this, &KMO_MainWindow::navigationKeysProcessing);
  connect(gui.viewGrid, &KMO_ViewGrid::ev_mouseclick, this, &KMO_MainWindow::mouseEventFromView);
  connect(gui.viewGrid, &KMO_ViewGrid::ev_secondaryContextMenu, this, &KMO_MainWindow::singleFileContextMenu);
  connect(primary, &KMO_View::ev_doubleclick, thumbnailsController_,
          &KMO_ThumbnailsController::doubleClickOnView);
  connect(primary, &KMO_View::ev_mouseclick, this, &KMO_MainWindow::mouseEventFromView);
  connect(primary, &KMO_View::ev_CustomWB, displayController_, &KMO_DisplayController::setCustomWB);
  connect(primary, &KMO_View::ev_fileContextMenu, this, &KMO_MainWindow::singleFileContextMenu);
  connect(gui.viewGrid->scene(-1), &KMO_Scene::ev_warn_aniso, displayController_,
          &KMO_DisplayController::warnAnisoFiltering);
}

void KMO_MainWindow::initWBControls() {
  QComboBox* list = gui.bottomBar.wbPresets;
  if (!rawProcessor || !list || list->count() > 0) return;
  for (const wb_item_t& entry : rawProcessor->wbTable) list->addItem(KMO_RawProcessor::index2wbname(entry.code));
  list->setCurrentIndex(rawProcessor->wbIndex);
  // The two entries that only a shown file can fill are not offered for choice.
  for (int row : {3, 4})
    if (row < list->count()) list->setItemData(row, 0, kItemFlagsRole);
  connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), displayController_, &KMO_DisplayController::setWB);
}
