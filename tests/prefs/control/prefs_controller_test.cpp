// The preferences controller the composition root makes: registered for
// its commands, the owner of the preferences dialog, reached from the
// bottom bar's settings menu and the EXIF panel's options, and emptying the
// chosen "recently used" lists in the running window as in the store.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <utility>

#include "fileops/kmo_rename_dialog.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_exif_window.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_clean_recent_list_dialog.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_colour_management.h"
#include "prefs/pages/page_external_editors.h"
#include "prefs/pages/page_gpu_processing.h"
#include "prefs/pages/page_other.h"
#include "prefs/pages/page_performance.h"
#include "render/kmo_scene.h"
#include "shortcuts/kmo_shortcuts_editor.h"
#include "thumbnails/base/thumbnail_size_pair.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/command_targets.h"
#include "window/window_actions.h"
#include "window/window_dialogs.h"

namespace {

QAction* prefsMenuEntry(const QMenu* menu, const QString& text) {
  if (!menu) return nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST(PrefsController, IsRegisteredAndOwnsThePreferencesDialog) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_PrefsController* prefs = window.prefsController();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(window.root().commandTargets.target(kmo_controller_t::Prefs), prefs);
  EXPECT_EQ(prefs->parent(), &window);
  EXPECT_EQ(window.prefsController(), prefs);
  ASSERT_NE(prefs->dialog(), nullptr);
  EXPECT_EQ(prefs->dialog()->parentWidget(), &window);
  // The dialog's live interface previews reach the controller, once.
  EXPECT_TRUE(QObject::disconnect(prefs->dialog(), &KMO_Prefs_Dialog::interfaceChanged, prefs,
                                  &KMO_PrefsController::changeInterface));
  EXPECT_FALSE(QObject::disconnect(prefs->dialog(), &KMO_Prefs_Dialog::interfaceChanged, prefs, nullptr));
}

// The window starts without the preferences dialog. What the running
// program tells the preferences before the dialog exists (the graphics, the
// display profile, "Simple folders handling" at start) is in the dialog
// when it is first used, and what it tells them later reaches it at once.
TEST(PrefsController, TheDialogIsMadeOnFirstUseWithWhatTheProgramToldBefore) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_PrefsController* prefs = window.prefsController();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->madeDialog(), nullptr);
  KMO_PrefsDialogService* service = window.prefsController();
  service->setGraphicsCaps(5, true, QStringLiteral("renderer A"));
  service->setGraphicsFeatures(false, true, false);
  service->setDisplayProfileName(QStringLiteral("display A"));
  EXPECT_EQ(prefs->madeDialog(), nullptr);

  KMO_Prefs_Dialog* dialog = prefs->dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(prefs->dialog(), dialog);
  EXPECT_EQ(prefs->madeDialog(), dialog);
  EXPECT_EQ(dialog->parentWidget(), &window);
  EXPECT_EQ(dialog->graphicsCaps(), 5);
  EXPECT_TRUE(dialog->sharpeningSupported());
  EXPECT_EQ(dialog->rendererName(), QStringLiteral("renderer A"));
  auto* gpu = dialog->page<KMO_PrefsPageGpuProcessing>();
  EXPECT_TRUE(gpu->cbSaveCompiledShaders->isHidden());
  EXPECT_FALSE(gpu->comboParallelUpload->isHidden());
  auto* colour = dialog->page<KMO_PrefsPageColourManagement>();
  EXPECT_EQ(colour->cmDisplayProfileLabel->text(), QStringLiteral("display A"));
  EXPECT_EQ(dialog->page<KMO_PrefsPageOther>()->simpleFoldersBox->property("startvalue").toBool(),
            prefInt(window.prefs(), pref_key::SimpleFoldersHandling) > 0);
  EXPECT_TRUE(bool(dialog->page<KMO_PrefsPagePerformance>()->volumeTypeOf));
  EXPECT_TRUE(bool(dialog->page<KMO_PrefsPageExternalEditors>()->rescanPrograms));

  service->setGraphicsCaps(1, false, QStringLiteral("renderer B"));
  service->setGraphicsFeatures(true, false, true);
  service->setDisplayProfileName(QStringLiteral("display B"));
  EXPECT_EQ(dialog->graphicsCaps(), 1);
  EXPECT_FALSE(dialog->sharpeningSupported());
  EXPECT_EQ(dialog->rendererName(), QStringLiteral("renderer B"));
  EXPECT_FALSE(gpu->cbSaveCompiledShaders->isHidden());
  EXPECT_TRUE(gpu->comboParallelUpload->isHidden());
  EXPECT_EQ(colour->cmDisplayProfileLabel->text(), QStringLiteral("display B"));
}

// Selecting a section before the dialog is made makes it, on that section.
TEST(PrefsController, SelectingASectionFirstMakesTheDialogOnIt) {
  KMO_MainWindow window;
  KMO_PrefsController* prefs = window.prefsController();
  ASSERT_NE(prefs, nullptr);
  ASSERT_EQ(prefs->madeDialog(), nullptr);
  KMO_PrefsDialogService& dialogService = *prefs;
  dialogService.selectPreferencesSection(KMO_Prefs_Dialog::externalEditorsSection);
  ASSERT_NE(prefs->madeDialog(), nullptr);
  EXPECT_EQ(prefs->madeDialog()->sectionList->currentRow(), KMO_Prefs_Dialog::externalEditorsSection);
  EXPECT_EQ(prefs->madeDialog()->pageStack->currentIndex(), KMO_Prefs_Dialog::externalEditorsSection);
}

// The menus built outside the action table reach the controller's slots,
// which the window no longer has.
TEST(PrefsController, TheSettingsMenuAndTheExifOptionsReachTheController) {
  KMO_MainWindow window;
  KMO_PrefsController* prefs = window.prefsController();
  ASSERT_NE(prefs, nullptr);
  const struct {
    const char* text;
    const char* slot;
  } entries[] = {{"Edit Preferences", SLOT(showPreferences())},
                 {"Edit Keyboard shortcuts", SLOT(showKeyboardEditor())}};
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.text);
    QAction* item = prefsMenuEntry(window.gui().bottomBar.settingsMenu, QLatin1String(entry.text));
    ASSERT_NE(item, nullptr);
    EXPECT_LT(window.metaObject()->indexOfSlot(entry.slot + 1), 0);
    EXPECT_TRUE(QObject::disconnect(item, SIGNAL(triggered()), prefs, nullptr));
    EXPECT_FALSE(QObject::disconnect(item, SIGNAL(triggered()), prefs, nullptr));
  }
  ASSERT_NE(window.gui().exifWindow, nullptr);
  QAction* exif =
      prefsMenuEntry(window.gui().exifWindow->optionsMenu, QStringLiteral("EXIF Display Preferences"));
  ASSERT_NE(exif, nullptr);
  // The last entry, set apart from the panel's own options.
  const QList<QAction*> items = window.gui().exifWindow->optionsMenu->actions();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items.last(), exif);
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_TRUE(QObject::disconnect(exif, &QAction::triggered, prefs, nullptr));
}

// What other features ask of the preferences: the section the dialog opens
// on, and the dialogs' font size with and without a chosen size.
TEST(PrefsController, TheServiceSelectsSectionsAndAnswersTheDialogFont) {
  KMO_MainWindow window;
  KMO_PrefsDialogService* service = window.prefsController();
  ASSERT_NE(service, nullptr);
  KMO_Prefs_Dialog* dialog = window.prefsController()->dialog();
  for (int section : {KMO_Prefs_Dialog::externalEditorsSection, 0}) {
    SCOPED_TRACE(section);
    service->selectPreferencesSection(section);
    EXPECT_EQ(dialog->sectionList->currentRow(), section);
  }
  window.stateForTest().prefs.setInt(pref_key::DialogsFont, 0);
  EXPECT_EQ(service->realDialogFont(), QFontInfo(dialog->font()).pointSize());
  window.stateForTest().prefs.setInt(pref_key::DialogsFont, 3);
  ASSERT_GT(window.prefs().dialogsFont(-1), 0);
  EXPECT_EQ(service->realDialogFont(), window.prefs().dialogsFont(-1));
}

// Runs the clean-recent-lists command and answers its dialog with box `box`
// alone checked; true when the dialog was answered.
bool cleanWithBoxChecked(KMO_MainWindow& window, int box) {
  bool answered = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<KMO_CleanRecentListDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    answered = true;
    dialog->boxes().at(box)->setChecked(true);
    dialog->accept();
  });
  answer.start(10);
  window.prefsController()->runCleanRecentLists();
  answer.stop();
  return answered;
}

// The dialog is answered with one of "Recently opened files" and "Recently
// opened folders" checked: that list empties in the window, its menu and
// the store; the other stays.
TEST(PrefsController, CleaningEmptiesTheChosenListInTheWindowAndTheStore) {
  const QStringList files{QStringLiteral("/photos/a.cr2"), QStringLiteral("/photos/b.cr2")};
  const QStringList folders{QStringLiteral("/photos"), QStringLiteral("/shoot")};
  for (const int box : {0, 1}) {
    SCOPED_TRACE(box);
    KMO_Settings top;
    top.setValue(QStringLiteral("recentFileList"), files);
    top.setValue(QStringLiteral("recentFolderList"), folders);
    top.sync();
    KMO_MainWindow window;
    window.root().actions.recentFiles() = files;
    window.root().actions.recentFolders() = folders;
    window.root().actions.updateRecentFileActions();
    window.root().actions.updateRecentFolderActions();
    const struct {
      QStringList& list;
      QList<QAction*>& actions;
      const char* key;
      const QStringList& was;
    } lists[] = {{window.root().actions.recentFiles(), window.root().actions.recentFileActions(),
                  "recentFileList", files},
                 {window.root().actions.recentFolders(), window.root().actions.recentFolderActions(),
                  "recentFolderList", folders}};
    for (const auto& l : lists) {
      ASSERT_FALSE(l.actions.isEmpty());
      ASSERT_TRUE(l.actions.first()->isVisible());
    }

    ASSERT_TRUE(cleanWithBoxChecked(window, box));
    KMO_Settings stored;
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(lists[i].key);
      const bool cleaned = i == box;
      EXPECT_EQ(lists[i].list, cleaned ? QStringList() : lists[i].was);
      if (cleaned)
        for (const QAction* action : lists[i].actions) EXPECT_FALSE(action->isVisible());
      else
        EXPECT_TRUE(lists[i].actions.first()->isVisible());
      EXPECT_EQ(stored.value(QLatin1String(lists[i].key)).toStringList(),
                cleaned ? QStringList() : lists[i].was);
    }
    stored.remove(QStringLiteral("recentFileList"));
    stored.remove(QStringLiteral("recentFolderList"));
  }
}

// The start value of "Simple folders handling" the dialog compares the
// user's choice with: taken again from the preferences, also once the
// dialog is made.
TEST(PrefsController, TheSimpleFoldersStartValueFollowsThePreferences) {
  KMO_MainWindow window;
  KMO_PrefsController* controller = window.prefsController();
  ASSERT_NE(controller->dialog(), nullptr);
  QCheckBox* box = controller->dialog()->page<KMO_PrefsPageOther>()->simpleFoldersBox;
  ASSERT_NE(box, nullptr);
  for (int value : {1, 0, 1}) {
    window.stateForTest().prefs.ints[pref_key::SimpleFoldersHandling] = value;
    controller->initDialogStartValue();
    EXPECT_EQ(box->property("startvalue").toBool(), value > 0);
  }
}

// The keyboard editor run from the window and closed with OK: the views
// learn again whether a right click opens the file menu, and the editor's
// place is stored for the next time; Cancel changes nothing.
TEST(PrefsController, TheKeyboardEditorClosedWithOkReachesTheViews) {
  KMO_Settings("LastUsed").remove(QStringLiteral("ShortcutsEditorGeometry"));
  KMO_MainWindow window;
  window.show();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  ASSERT_NE(grid, nullptr);
  KMO_View* view = grid->view(-1);
  ASSERT_NE(view, nullptr);
  const bool menu = view->rightClickContextMenu;
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->gridView &&
              window.thumbnailData()->filmstripView);
  const QList<KMO_ThumbView*> thumbViews = {window.thumbnailData()->gridView,
                                            window.thumbnailData()->filmstripView};
  for (const auto button : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
    SCOPED_TRACE(button == QDialogButtonBox::Ok ? "OK" : "Cancel");
    view->rightClickContextMenu = !menu;
    // Every image view and both thumbnail views learn the keys again.
    for (int w = -1; w < 3; ++w) {
      if (!grid->view(w)) continue;
      grid->view(w)->specialKeys.clear();
      grid->view(w)->rightClickContextMenu = !menu;
    }
    for (KMO_ThumbView* thumbs : thumbViews) thumbs->nextFileKeys.clear();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, button] {
      if (auto* editor = qobject_cast<KMO_ShortcutsEditor*>(QApplication::activeModalWidget())) {
        poll.stop();
        editor->buttonBox->button(button)->click();
      }
    });
    poll.start(10);
    window.prefsController()->showKeyboardEditor();
    EXPECT_EQ(view->rightClickContextMenu, button == QDialogButtonBox::Ok ? menu : !menu);
    const bool ok = button == QDialogButtonBox::Ok;
    for (int w = -1; w < 3; ++w) {
      if (!grid->view(w)) continue;
      EXPECT_EQ(grid->view(w)->specialKeys.contains(QStringLiteral("Right")), ok) << "window " << w;
      EXPECT_EQ(grid->view(w)->rightClickContextMenu, ok ? menu : !menu) << "window " << w;
    }
    for (KMO_ThumbView* thumbs : thumbViews) EXPECT_EQ(thumbs->nextFileKeys.isEmpty(), !ok);
    EXPECT_EQ(KMO_Settings("LastUsed").contains(QStringLiteral("ShortcutsEditorGeometry")),
              button == QDialogButtonBox::Ok);
  }
}

// The keyboard editor offers the reject commands as the reject button is
// shown: any positive "ShowXMPRejectButton".
TEST(PrefsController, TheKeyboardEditorKnowsWhetherTheRejectButtonShows) {
  KMO_MainWindow window;
  for (const auto& [shown, enabled] : {std::pair<int, bool>{1, true}, {0, false}, {2, true}}) {
    SCOPED_TRACE(shown);
    window.stateForTest().prefs.ints[pref_key::ShowXMPRejectButton] = shown;
    bool seen = !enabled;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &seen] {
      if (auto* editor = qobject_cast<KMO_ShortcutsEditor*>(QApplication::activeModalWidget())) {
        poll.stop();
        seen = editor->xmpRejectEnabled;
        editor->buttonBox->button(QDialogButtonBox::Cancel)->click();
      }
    });
    poll.start(10);
    window.prefsController()->showKeyboardEditor();
    EXPECT_EQ(seen, enabled);
  }
}

// Only "Recently opened folders" checked: the folder list empties in the
// window and its menu; the files stay.
TEST(PrefsController, CleaningTheFolderListLeavesTheFiles) {
  KMO_MainWindow window;
  window.root().actions.recentFiles() = QStringList{QStringLiteral("/photos/a.cr2")};
  window.root().actions.recentFolders() = QStringList{QStringLiteral("/photos"), QStringLiteral("/more")};
  window.root().actions.updateRecentFileActions();
  window.root().actions.updateRecentFolderActions();
  ASSERT_FALSE(window.root().actions.recentFolderActions().isEmpty());
  ASSERT_TRUE(window.root().actions.recentFolderActions().first()->isVisible());

  ASSERT_TRUE(cleanWithBoxChecked(window, 1));
  EXPECT_TRUE(window.root().actions.recentFolders().isEmpty());
  for (const QAction* action : window.root().actions.recentFolderActions()) EXPECT_FALSE(action->isVisible());
  EXPECT_EQ(window.root().actions.recentFiles(), QStringList{QStringLiteral("/photos/a.cr2")});
  EXPECT_TRUE(window.root().actions.recentFileActions().first()->isVisible());
  KMO_Settings().remove(QStringLiteral("recentFileList"));
}

// Applying the interface gives the thumbnail reader the sizes both views now
// ask for and the filmstrip its cell size.
TEST(PrefsController, ApplyingTheInterfaceHandsOnTheThumbnailSizes) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  thumb_params_t& grid = window.thumbnailData()->gridParams;
  thumb_params_t& strip = window.thumbnailData()->filmstripParams;
  grid.thumbnailWidth = 410;
  strip.thumbnailWidth = 170;
  window.prefsController()->applyInterface(false);
  const kmo_thumb_size_pair_t want =
      kmo_thumbSizePair(kmo_requestedThumbBox(grid.thumbnailWidth, grid.square, grid.showIcons),
                        kmo_requestedThumbBox(strip.thumbnailWidth, strip.square, strip.showIcons));
  EXPECT_EQ(window.thumbnailData()->decoder->thumbSize, want.larger);
  EXPECT_EQ(window.thumbnailData()->decoder->secondSize, want.smaller);
  ASSERT_TRUE(window.gui().filmstripWindow);
  EXPECT_EQ(window.gui().filmstripWindow->cellSize, strip.itemSize());
}

}  // namespace

namespace {

// After the preferences the shown image is drawn again with its exposure
// marks: the bar's "OE" and "UE" buttons follow their commands' check marks,
// each its own.
TEST(PrefsController, TheRedisplayAfterThePreferencesBringsBackEachExposureMark) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  QAction* over = window.keyact().action_map.value(QStringLiteral("OverExposure"));
  QAction* under = window.keyact().action_map.value(QStringLiteral("UnderExposure"));
  KMO_BB_FixedTextButton* overButton = window.gui().bottomBar.overExposure;
  KMO_BB_FixedTextButton* underButton = window.gui().bottomBar.underExposure;
  ASSERT_TRUE(over && under && overButton && underButton);
  ASSERT_TRUE(overButton->isCheckable() && underButton->isCheckable());
  for (const auto& [overOn, underOn] : {std::make_pair(true, false), std::make_pair(false, true),
                                        std::make_pair(true, true), std::make_pair(false, false)}) {
    SCOPED_TRACE(testing::Message() << "OE " << overOn << ", UE " << underOn);
    over->setChecked(overOn);
    under->setChecked(underOn);
    overButton->setChecked(!overOn);
    underButton->setChecked(!underOn);
    window.prefsController()->redisplayForPreferences();
    EXPECT_EQ(overButton->isChecked(), overOn);
    EXPECT_EQ(underButton->isChecked(), underOn);
    EXPECT_EQ(over->isChecked(), overOn);
    EXPECT_EQ(under->isChecked(), underOn);
  }
}

}  // namespace

namespace {

// The redisplay after the preferences makes the shown scene draw again from
// scratch: its textures are no longer valid and no image counts as shown.
TEST(PrefsController, TheRedisplayAfterThePreferencesDrawsTheSceneAfresh) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_Scene* scene = window.gui().viewGrid ? window.gui().viewGrid->scene(-1) : nullptr;
  ASSERT_NE(scene, nullptr);
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    scene->texturesValid = true;
    scene->imageShown = true;
    window.prefsController()->redisplayForPreferences();
    EXPECT_FALSE(scene->texturesValid);
    EXPECT_FALSE(scene->imageShown);
    EXPECT_TRUE(scene->sharpTextures.isEmpty());
    EXPECT_TRUE(scene->markTextures.isEmpty());
    EXPECT_TRUE(scene->smoothTextures.isEmpty());
  }
}

// The copy and move destinations and the rename history are cleaned each
// alone: the chosen one empties in the window's menus (or the open rename
// dialog) and in the store, the others stay.
TEST(PrefsController, CleaningTheDestinationsOrTheRenameHistoryEmptiesOnlyThatOne) {
  const QString copyTo = QStringLiteral("/photos/copies");
  const QString moveTo = QStringLiteral("/photos/moved");
  for (const int box : {2, 3, 4}) {
    SCOPED_TRACE(box);
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    window.foldersController()->recent().updateRecentCopyToFolders(copyTo);
    window.foldersController()->recent().updateRecentMoveToFolders(moveTo);
    KMO_RenameDialog* rename = window.root().dialogs.renameDialog();
    ASSERT_NE(rename, nullptr);
    rename->historyBox->addItem(QStringLiteral("{name}_1"));
    const int historyBefore = rename->historyBox->count();
    ASSERT_GT(historyBefore, 0);

    ASSERT_TRUE(cleanWithBoxChecked(window, box));
    const auto data = [&](const char* id) {
      QAction* a = window.keyact().action_map.value(QLatin1String(id));
      return a && a->isVisible() ? a->data().toString() : QString();
    };
    for (const char* id : {"CopyToSameFolder", "BatchCopyToSameFolder"})
      EXPECT_EQ(data(id), box == 2 ? QString() : copyTo) << id;
    for (const char* id : {"MoveToSameFolder", "BatchMoveToSameFolder"})
      EXPECT_EQ(data(id), box == 3 ? QString() : moveTo) << id;
    EXPECT_EQ(rename->historyBox->count(), box == 4 ? 0 : historyBefore);
    KMO_Settings stored;
    EXPECT_EQ(stored.value(QStringLiteral("recentCopyFolders")).toStringList(),
              box == 2 ? QStringList() : QStringList{copyTo});
    EXPECT_EQ(stored.value(QStringLiteral("recentMoveFolders")).toStringList(),
              box == 3 ? QStringList() : QStringList{moveTo});
    stored.remove(QStringLiteral("recentCopyFolders"));
    stored.remove(QStringLiteral("recentMoveFolders"));
  }
}

}  // namespace

namespace {

// XMP switched off in the preferences, with the single-file keys on the
// shown file, switches the rating and label commands and the bar's buttons
// off with it.
TEST(PrefsController, XmpSwitchedOffInThePreferencesSwitchesTheRatingControlsOff) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_Prefs& prefs = window.stateForTest().prefs;
  for (const char* key : {"ExtProgCheckStart", "GlobalFoldersCheckStart", "SingleFileKeysAsBatch"})
    prefs.setInt(pref_key_t(QLatin1String(key)), 0);
  prefs.setInt(pref_key::UseXMP, 1);
  prefs.setInt(pref_key::XMPReadonly, 0);
  window.root().featureSet = 0x1B;
  window.show();
  window.gui().centralStack->setCurrentIndex(1);
  window.enableXMPControls();
  QAction* rating = window.keyact().action_map.value(QStringLiteral("XmpRating3"));
  KMO_BB_Button* three = window.gui().bottomBar.ratingButtons[3];
  ASSERT_TRUE(rating && three);
  ASSERT_TRUE(rating->isEnabled() && three->isEnabled());
  QTimer::singleShot(0, &window, [&window] {
    window.prefsController()->dialog()->prefs.setInt(pref_key::UseXMP, 0);
    window.prefsController()->dialog()->accept();
  });
  KMO_PrefsDialogService& dialogService = *window.prefsController();
  dialogService.showPreferencesSection(-1);
  ASSERT_EQ(prefInt(window.prefs(), pref_key::UseXMP), 0);
  EXPECT_EQ(window.root().featureSet & 5u, 1u);
  EXPECT_FALSE(rating->isEnabled());
  EXPECT_FALSE(three->isEnabled());
}

}  // namespace
