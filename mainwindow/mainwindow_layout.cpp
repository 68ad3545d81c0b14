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
#include "mainwindow/window_build.h"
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
#include "window/kmo_controllers.h"

namespace {

// The role under which a combo box's standard model keeps an item's flags.
constexpr int kItemFlagsRole = Qt::UserRole - 1;

// The label is owned by its parent widget and gets no stretch, so spare width goes to the stretch
// item that the caller adds after the labels.
QLabel* headerLabel(QWidget* parent, QHBoxLayout* layout) {
  auto* label = new QLabel(parent);
  layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

}  // namespace

void KMO_MainWindow::makeSplash(bool logStartup, int mode, bool withOkButton) {
  // This is a reference to the owned pointer, so the assignment at the end stores the new window
  // there. A second call returns early and keeps the existing splash, even if it asks for a
  // different mode or for the OK button.
  QWidget*& splash = ownedParts().splash;
  if (splash) return;
  auto* window = new KMO_splash(14, mode, logStartup, withOkButton, QApplication::palette(), this);
  // The help controller is looked up when the signal arrives, not when it is connected. The splash
  // can thus be made before that controller, and a licence request that comes too early does
  // nothing.
  connect(window, &KMO_splash::licenseRequested, this, [this] {
    if (controllers_.helpController) controllers_.helpController->showLicense();
  });
  splash = window;
}

void KMO_MainWindow::setSplashPalette(const QPalette& palette) {
  // The cast gives null for a missing splash as well as for a widget of another class, so the
  // palette is then ignored.
  if (auto* window = qobject_cast<KMO_splash*>(root().splash)) window->setpix(palette);
}

void window_build::createMainWindow(const kmo_window_build_t& b) {
  // Parents are made before their children throughout, because each widget is given its parent on
  // construction and is deleted with it. The thumbnail data must already exist, as its menu and
  // grid view are placed into the new widgets.
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  const kmo_window_root_t root = q->root();
  s.gui.centralStack = new QStackedWidget(q);
  s.gui.viewGrid = new KMO_ViewGrid(unsigned(prefClamped(s.prefs, pref_key::MultiWindowOrder)),
                                    ::KMO_GraphicsMode(root.graphicsMode), &s.keyact.shortcuts, &s.prefs,
                                    s.gui.centralStack);
  // Added first, the view grid becomes page 0 of the central stack, and the thumbnail area added
  // further down becomes page 1. Code that switches pages by number depends on this order.
  s.gui.centralStack->addWidget(s.gui.viewGrid);

  s.gui.gridContainer = new QWidget(s.gui.centralStack);
  s.gui.gridContainer->setObjectName(QStringLiteral("gridContainer"));
  s.gui.gridContainer->setCursor(Qt::ArrowCursor);
  s.gui.gridContainerLayout = new QVBoxLayout(s.gui.gridContainer);
  s.gui.gridContainerLayout->setContentsMargins(1, 1, 1, 1);

  s.gui.gridHeader = new QWidget(s.gui.gridContainer);
  s.gui.gridHeader->setCursor(Qt::ArrowCursor);
  s.gui.gridHeader->setFocusPolicy(Qt::NoFocus);
  s.gui.gridHeader->setContentsMargins(10, 0, 10, 0);
  s.gui.gridHeaderLayout = new QHBoxLayout(s.gui.gridHeader);
  s.gui.gridHeaderLayout->setContentsMargins(0, 0, 0, 0);
  s.gui.gridHeaderLabel1 = headerLabel(s.gui.gridHeader, s.gui.gridHeaderLayout);
  s.gui.gridHeaderLabel2 = headerLabel(s.gui.gridHeader, s.gui.gridHeaderLayout);
  // The stretch takes the free width, which keeps the two labels at the left and the parameter
  // button at the right edge.
  s.gui.gridHeaderLayout->addStretch(41);
  s.gui.gridParamsButton = new QPushButton(s.gui.gridHeader);
  s.gui.gridParamsButton->setToolTip(QStringLiteral("Thumbnail display parameters"));
  s.gui.gridParamsButton->setCursor(Qt::ArrowCursor);
  s.gui.gridParamsButton->setFocusPolicy(Qt::NoFocus);
  // The button does not take ownership of the menu, so topMenu must stay alive for as long as the
  // button can open it.
  s.gui.gridParamsButton->setMenu(q->thumbnailData()->gridParams.topMenu);
  s.gui.gridHeaderLayout->addWidget(s.gui.gridParamsButton, 0, Qt::AlignRight);
  s.gui.gridContainerLayout->addWidget(s.gui.gridHeader);

  s.gui.gridStack = new QStackedWidget(s.gui.gridContainer);
  // Adding the grid view makes the stack its parent. It is page 0, and the message label added
  // below is page 1.
  s.gui.gridStack->addWidget(q->thumbnailData()->gridView);
  s.gui.gridMessageLabel = new KMO_DND_Label(s.gui.gridStack);
  // An explicit minimum replaces the one that Qt derives from the label's text. Without it a long
  // message would keep the stack, and with it the window, from being made narrower than the text.
  s.gui.gridMessageLabel->setMinimumWidth(10);
  s.gui.gridMessageLabel->setAlignment(Qt::AlignCenter);
  s.gui.gridStack->addWidget(s.gui.gridMessageLabel);
  s.gui.gridContainerLayout->addWidget(s.gui.gridStack);

  s.gui.centralStack->addWidget(s.gui.gridContainer);
  // The start page is chosen in both stacks: the thumbnails rather than the message, and the view
  // grid rather than the thumbnail area.
  s.gui.gridStack->setCurrentIndex(0);
  s.gui.centralStack->setCurrentIndex(0);
  q->setCentralWidget(s.gui.centralStack);
  q->setAcceptDrops(true);
  if (s.prefs.ints.value(pref_key::StartupLogging) > 0) qDebug() << "STARTUP: Dragndrop enabled";

  // Index -1 names the primary view. Its signals are connected one by one below, next to those
  // that the grid sends itself.
  KMO_View* primary = s.gui.viewGrid->view(-1);
  s.gui.viewGrid->setWindowPort(&q->windowsController()->windowFiles());
  // Home and End always reach the slot; "NavigationKeysProcessing" decides
  // there whether the other navigation keys go on to the filmstrip.
  q->connect(primary, &KMO_View::ev_KeyCaught, &b.viewInput, &KMO_ViewInput::navigationKey);
  q->connect(s.gui.viewGrid, &KMO_ViewGrid::ev_mouseclick, &b.viewInput, &KMO_ViewInput::mouseCommand);
  // A context menu asked for through the grid's secondary signal and one asked for on the primary
  // view open through the same method, so a change there affects both.
  q->connect(s.gui.viewGrid, &KMO_ViewGrid::ev_secondaryContextMenu, &b.fileMenus,
             &KMO_FileContextMenus::showForImageWindow);
  q->connect(primary, &KMO_View::ev_doubleclick, &q->thumbnailsController()->gridCommands(),
             &KMO_GridCommands::doubleClickOnView);
  // Clicks on the primary view and clicks reported by the grid reach the same handler, so one set
  // of mouse commands serves both.
  q->connect(primary, &KMO_View::ev_mouseclick, &b.viewInput, &KMO_ViewInput::mouseCommand);
  q->connect(primary, &KMO_View::ev_CustomWB, &q->displayController()->whiteBalance(),
             &KMO_WhiteBalanceCommands::setCustomWB);
  q->connect(primary, &KMO_View::ev_fileContextMenu, &b.fileMenus, &KMO_FileContextMenus::showForImageWindow);
  q->connect(s.gui.viewGrid->scene(-1), &KMO_Scene::ev_warn_aniso, &q->displayController()->colourProfiles(),
             &KMO_ColourProfiles::warnAnisoFiltering);
}

// Fills the list from the processor's table in table order, so that a row number equals the table
// index; wbIndex and the rows 3 and 4 rely on that. Storing 0 as an item's flags makes it neither
// enabled nor selectable for the user, while code can still make it current.
void window_build::initWBControls(const kmo_window_build_t& b) {
  KMO_MainWindow* q = &b.window;
  KMO_RawProcessor* processor = q->root().rawProcessor;
  QComboBox* list = b.state.gui.bottomBar.wbPresets;
  // The test for existing entries keeps a second call from adding the names again and from
  // connecting the list twice.
  if (!processor || !list || list->count() > 0) return;
  for (const wb_item_t& entry : processor->wbTable) list->addItem(KMO_RawProcessor::index2wbname(entry.code));
  list->setCurrentIndex(processor->wbIndex);
  // The two entries that only a shown file can fill are not offered for choice.
  for (int row : {3, 4})
    if (row < list->count()) list->setItemData(row, 0, kItemFlagsRole);
  // The connection is made last, so that neither filling the list nor choosing the first entry
  // calls setWB. QOverload picks the signal variant that carries the row number.
  q->connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged),
             &q->displayController()->whiteBalance(), &KMO_WhiteBalanceCommands::setWB);
}
