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

#include "help/help_controller.h"
#include "mainwindow/file_context_menus.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/view_input.h"
#include "mainwindow/window_construction.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_dnd_label.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/window_files.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_splash.h"
#include "window/kmo_window_p.h"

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
  if (d->splash) return;
  auto* window = new KMO_splash(14, mode, logStartup, withOkButton, QApplication::palette(), this);
  connect(window, &KMO_splash::licenseRequested, this, [this] {
    if (d->controllers.helpController) d->controllers.helpController->showLicense();
  });
  d->splash = window;
}

void KMO_MainWindow::setSplashPalette(const QPalette& palette) {
  if (auto* window = qobject_cast<KMO_splash*>(d->splash)) window->setpix(palette);
}

void KMO_WindowConstruction::createMainWindow() {
  d->gui.centralStack = new QStackedWidget(q);
  d->gui.viewGrid = new KMO_ViewGrid(unsigned(prefClamped(d->prefs, pref_key::MultiWindowOrder)),
                                     ::KMO_GraphicsMode(d->graphicsMode), &d->keyact.shortcuts, &d->prefs,
                                     d->gui.centralStack);
  d->gui.centralStack->addWidget(d->gui.viewGrid);

  d->gui.gridContainer = new QWidget(d->gui.centralStack);
  d->gui.gridContainer->setObjectName(QStringLiteral("gridContainer"));
  d->gui.gridContainer->setCursor(Qt::ArrowCursor);
  d->gui.gridContainerLayout = new QVBoxLayout(d->gui.gridContainer);
  d->gui.gridContainerLayout->setContentsMargins(1, 1, 1, 1);

  d->gui.gridHeader = new QWidget(d->gui.gridContainer);
  d->gui.gridHeader->setCursor(Qt::ArrowCursor);
  d->gui.gridHeader->setFocusPolicy(Qt::NoFocus);
  d->gui.gridHeader->setContentsMargins(10, 0, 10, 0);
  d->gui.gridHeaderLayout = new QHBoxLayout(d->gui.gridHeader);
  d->gui.gridHeaderLayout->setContentsMargins(0, 0, 0, 0);
  d->gui.gridHeaderLabel1 = headerLabel(d->gui.gridHeader, d->gui.gridHeaderLayout);
  d->gui.gridHeaderLabel2 = headerLabel(d->gui.gridHeader, d->gui.gridHeaderLayout);
  d->gui.gridHeaderLayout->addStretch(41);
  d->gui.gridParamsButton = new QPushButton(d->gui.gridHeader);
  d->gui.gridParamsButton->setToolTip(QStringLiteral("Thumbnail display parameters"));
  d->gui.gridParamsButton->setCursor(Qt::ArrowCursor);
  d->gui.gridParamsButton->setFocusPolicy(Qt::NoFocus);
  d->gui.gridParamsButton->setMenu(d->thumbnailData->gridParams.topMenu);
  d->gui.gridHeaderLayout->addWidget(d->gui.gridParamsButton, 0, Qt::AlignRight);
  d->gui.gridContainerLayout->addWidget(d->gui.gridHeader);

  d->gui.gridStack = new QStackedWidget(d->gui.gridContainer);
  d->gui.gridStack->addWidget(d->thumbnailData->gridView);
  d->gui.gridMessageLabel = new KMO_DND_Label(d->gui.gridStack);
  d->gui.gridMessageLabel->setMinimumWidth(10);
  d->gui.gridMessageLabel->setAlignment(Qt::AlignCenter);
  d->gui.gridStack->addWidget(d->gui.gridMessageLabel);
  d->gui.gridContainerLayout->addWidget(d->gui.gridStack);

  d->gui.centralStack->addWidget(d->gui.gridContainer);
  d->gui.gridStack->setCurrentIndex(0);
  d->gui.centralStack->setCurrentIndex(0);
  q->setCentralWidget(d->gui.centralStack);
  q->setAcceptDrops(true);
  if (d->prefs.ints.value(pref_key::StartupLogging) > 0) qDebug() << "STARTUP: Dragndrop enabled";

  KMO_View* primary = d->gui.viewGrid->view(-1);
  d->gui.viewGrid->setWindowPort(&d->controllers.windowsController->windowFiles());
  // Home and End always reach the slot; "NavigationKeysProcessing" decides
  // there whether the other navigation keys go on to the filmstrip.
  q->connect(primary, &KMO_View::ev_KeyCaught, q->viewInput_, &KMO_ViewInput::navigationKey);
  q->connect(d->gui.viewGrid, &KMO_ViewGrid::ev_mouseclick, q->viewInput_, &KMO_ViewInput::mouseCommand);
  q->connect(d->gui.viewGrid, &KMO_ViewGrid::ev_secondaryContextMenu, q->fileMenus_,
             &KMO_FileContextMenus::showForImageWindow);
  q->connect(primary, &KMO_View::ev_doubleclick, &d->controllers.thumbnailsController->gridCommands(),
             &KMO_GridCommands::doubleClickOnView);
  q->connect(primary, &KMO_View::ev_mouseclick, q->viewInput_, &KMO_ViewInput::mouseCommand);
  q->connect(primary, &KMO_View::ev_CustomWB, &d->controllers.displayController->whiteBalance(),
             &KMO_WhiteBalanceCommands::setCustomWB);
  q->connect(primary, &KMO_View::ev_fileContextMenu, q->fileMenus_,
             &KMO_FileContextMenus::showForImageWindow);
  q->connect(d->gui.viewGrid->scene(-1), &KMO_Scene::ev_warn_aniso,
             &d->controllers.displayController->colourProfiles(), &KMO_ColourProfiles::warnAnisoFiltering);
}

void KMO_WindowConstruction::initWBControls() {
  QComboBox* list = d->gui.bottomBar.wbPresets;
  if (!d->rawProcessor || !list || list->count() > 0) return;
  for (const wb_item_t& entry : d->rawProcessor->wbTable)
    list->addItem(KMO_RawProcessor::index2wbname(entry.code));
  list->setCurrentIndex(d->rawProcessor->wbIndex);
  // The two entries that only a shown file can fill are not offered for choice.
  for (int row : {3, 4})
    if (row < list->count()) list->setItemData(row, 0, kItemFlagsRole);
  q->connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged),
             &d->controllers.displayController->whiteBalance(), &KMO_WhiteBalanceCommands::setWB);
}
