// The culling controller in the window: a title and description edit asked
// for a file that is no longer in the list opens no editor, so that the
// shown file's title is not edited and written in its place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include "xmp/xmp_data.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include "app/base/action_features.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "culling/base/culling_host.h"
#include "culling/control/culling_controller.h"
#include "culling/control/window_culling.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_iptc_edit.h"
#include "panels/kmo_xmp_feedback.h"
#include "panels/xmp_warning.h"
#include "prefs/base/kmo_interface_style.h"
#include "processing/raw_processor.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/culling/scripted_culling_boxes.h"
#include "tests/support/thumbnails/thumb_records.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_filter_setup_dialog.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_state.h"
#include "xmp/kmo_xmpw_config.h"

namespace culling_controller_test {

// The paths of the model's checked files, in its order.
QStringList checkedPaths(const KMO_ThumbModel& model) {
  QStringList paths;
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.data(model.index(r, 0), TMR_CHECKED).toBool())
      paths << model.data(model.index(r, 0), TMR_PATH).toString();
  return paths;
}

// Runs `run` and hands every modal dialog of kind Dialog that opens meanwhile
// to `answer`, which must close it; returns how many opened.
template <typename Dialog, typename Answer, typename Run>
int answerModals(Answer answer, Run run) {
  int opened = 0;
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    ++opened;
    answer(dialog);
  });
  driver.start();
  run();
  driver.stop();
  return opened;
}

class CullingControllerWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_TRUE(window.cullingController());
    window.root().startupState = 1;
    window.thumbnailData()->decoder->fetchPaused = 1;
    window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
    window.stateForTest().prefs.ints[pref_key::XMPReadonly] = 0;
    folder = root.path();
  }
  QString touch(const QString& name) {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  void deliver(const QStringList& paths) { deliverNewList(window, folder, paths); }

  QTemporaryDir root;
  QString folder;
  KMO_MainWindow window;
};

TEST_F(CullingControllerWindow, TitleEditOfAFileGoneFromTheListOpensNoEditor) {
  const QString shown = touch("a.dng"), listed = touch("b.dng");
  deliver({shown, listed});
  window.openingRoad()->state().currentFile = shown;
  ASSERT_TRUE(window.cullingController()->cullingParts().culling.xmpWritable());

  // Every editor that opens is counted and cancelled.
  int opened = 0;
  auto edit = [&](const QString& path) {
    opened += answerModals<KMO_IPTCEdit>(
        [](KMO_IPTCEdit* editor) { editor->reject(); },
        [&] { window.cullingController()->iptc().batchEditIPTCDispatcher(kmo_filelist_t(), path); });
  };

  edit(QDir(folder).filePath("gone.dng"));
  EXPECT_EQ(opened, 0) << "the editor opened for another file than the one asked for";

  edit(listed);
  EXPECT_EQ(opened, 1) << "a listed file opens its editor";

  // While a file waits in the open queue, no editor opens: the next file
  // shown would take its place.
  window.thumbnailData()->thumbq.push(shown, false);
  edit(listed);
  EXPECT_EQ(opened, 1) << "an editor opened with a file waiting to be shown";
  window.thumbnailData()->thumbq.clear();
  edit(listed);
  EXPECT_EQ(opened, 2);

  // Sidecars off or read-only: nothing could be written, so no editor opens.
  auto& prefs = window.stateForTest().prefs.ints;
  for (const auto& [key, value] : {std::pair{pref_key::UseXMP, 0}, std::pair{pref_key::XMPReadonly, 1}}) {
    SCOPED_TRACE(qPrintable(key));
    prefs[pref_key::UseXMP] = 1;
    prefs[pref_key::XMPReadonly] = 0;
    prefs[key] = value;
    edit(listed);
    EXPECT_EQ(opened, 2) << "the editor opened while no sidecar may be written";
  }
}

// Selecting by rating and label: the dialog asks with its own heading, shows
// the reject box by its preference and the clearing box only over an
// existing selection; the files of the picked rating join the selection or
// replace it, no pick selects every file and a cancelled dialog changes
// nothing.
TEST_F(CullingControllerWindow, SelectingByRatingChecksTheFilesOfThePickedRatings) {
  using kmo::test::ratedRecord;
  const QString a = folder + "/a.dng", b = folder + "/b.dng", c = folder + "/c.dng", d = folder + "/d.dng";
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_NE(model, nullptr);
  kmo::test::loadRecords(*model,
                         {ratedRecord(a, 3), ratedRecord(b, 0), ratedRecord(c, 3), ratedRecord(d, 5)});
  const auto checked = [model] { return checkedPaths(*model); };
  enum { Any = 0, Five = 7, Three = 5, Reject = 2 };
  const struct {
    const char* what;
    int rejectButton;
    QStringList before;
    QList<int> ratings;  // boxes checked in the dialog
    bool clear, accept;
    QStringList after;
    bool clearShown;
  } cases[] = {
      {"three stars join the selection", 1, {d}, {Three}, false, true, {a, c, d}, true},
      {"three stars replace the selection", 0, {d}, {Three}, true, true, {a, c}, true},
      {"three and five stars", 0, {}, {Three, Five}, false, true, {a, c, d}, false},
      {"no pick selects all", 0, {b}, {Any}, false, true, {a, b, c, d}, true},
      {"cancelled", 0, {b}, {Three}, true, false, {b}, true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    window.stateForTest().prefs.ints[pref_key::ShowXMPRejectButton] = t.rejectButton;
    model->setSelectionByPaths(t.before, true, false);
    ASSERT_EQ(checked(), t.before);
    QString heading;
    bool rejectShown = false, clearShown = false;
    const int dialogs = answerModals<KMO_FilterSetupDialog>(
        [&](KMO_FilterSetupDialog* dialog) {
          heading = dialog->heading->text();
          rejectShown = dialog->ratingBoxes[Reject]->isVisible();
          clearShown = dialog->clearSelection->isVisible();
          for (int box : t.ratings) dialog->ratingBoxes[box]->setChecked(true);
          dialog->clearSelection->setChecked(t.clear);
          if (t.accept)
            dialog->accept();
          else
            dialog->reject();
        },
        [&] { window.cullingController()->selection().selectByRatingLabel(); });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(heading, QStringLiteral("Set rating/label for selection"));
    EXPECT_EQ(rejectShown, t.rejectButton != 0);
    EXPECT_EQ(clearShown, t.clearShown);
    EXPECT_EQ(checked(), t.after);
  }
}

// The culling commands' message boxes as the window shows them: the
// question before another sidecar is overwritten names its choices, waits
// on Cancel and answers by the button pressed; a failed write only
// informs; the XMP warning answers by its "do not warn again" box.
TEST_F(CullingControllerWindow, EachCullingBoxShowsItsButtonsAndAnswersByThem) {
  struct seen_t {
    int boxes = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text, defaultButton, escapeButton, styleSheet;
    QStringList buttons;
    int labelWidth = 0;
  };
  const struct {
    const char* what;
    kmo_culling_box kind;
    QMessageBox::StandardButton press;
    bool tick;
    bool answer;
    QMessageBox::Icon icon;
    QStringList buttons;
    const char* defaultButton;
  } cases[] = {
      {"overwrite agreed",
       kmo_culling_box::OverwriteOtherSidecar,
       QMessageBox::Ok,
       false,
       true,
       QMessageBox::Warning,
       {"Overwrite", "Cancel"},
       "Cancel"},
      {"overwrite refused",
       kmo_culling_box::OverwriteOtherSidecar,
       QMessageBox::Cancel,
       false,
       false,
       QMessageBox::Warning,
       {"Overwrite", "Cancel"},
       "Cancel"},
      {"sidecar write failed",
       kmo_culling_box::SidecarWriteFailed,
       QMessageBox::Ok,
       false,
       false,
       QMessageBox::Critical,
       {"OK"},
       ""},
      {"JPEG write failed",
       kmo_culling_box::JpegWriteFailed,
       QMessageBox::Ok,
       false,
       false,
       QMessageBox::Critical,
       {"OK"},
       ""},
      {"warning, warn again",
       kmo_culling_box::XMPWarning,
       QMessageBox::Ok,
       false,
       false,
       QMessageBox::Critical,
       {},
       ""},
      {"warning, do not warn again",
       kmo_culling_box::XMPWarning,
       QMessageBox::Ok,
       true,
       true,
       QMessageBox::Critical,
       {},
       ""},
  };
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  // Every box takes the dialog style while the dialogs have a font of their
  // own; without it a box is left unstyled.
  const QString dialogStyle = QStringLiteral("QMessageBox { font-size: 13pt; }");
  window.stateForTest().style.dialogStyle = dialogStyle;
  for (const int dialogsFont : {1, 0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", dialogs font " << dialogsFont);
      window.stateForTest().prefs.ints[pref_key::DialogsFont] = dialogsFont;
      seen_t seen;
      bool answer = false;
      seen.boxes = answerModals<QMessageBox>(
          [&](QMessageBox* box) {
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            seen.text = box->text();
            for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove(QLatin1Char('&'));
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
            seen.styleSheet = box->styleSheet();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
              seen.labelWidth = label->minimumWidth();
            if (auto* warning = qobject_cast<XMPWarning*>(box)) warning->doNotWarn->setChecked(c.tick);
            if (QAbstractButton* b = box->button(c.press))
              b->click();
            else
              box->done(c.press);
          },
          [&] {
            answer = culling.box(c.kind, QStringLiteral("Title %1").arg(c.what), QStringLiteral("Text"));
          });
      EXPECT_EQ(seen.boxes, 1);
      EXPECT_EQ(answer, c.answer);
      EXPECT_EQ(seen.icon, c.icon);
      EXPECT_EQ(seen.title, QStringLiteral("Title %1").arg(c.what));
      EXPECT_EQ(seen.styleSheet, dialogsFont > 0 ? dialogStyle : QString());
      EXPECT_TRUE(seen.text.contains(QStringLiteral("Text"))) << qPrintable(seen.text);
      if (!c.buttons.isEmpty()) {
        QStringList sorted = seen.buttons;
        sorted.sort();
        QStringList want = c.buttons;
        want.sort();
        EXPECT_EQ(sorted, want);
      }
      if (c.kind == kmo_culling_box::OverwriteOtherSidecar) {
        EXPECT_EQ(seen.defaultButton, QString::fromLatin1(c.defaultButton));
        EXPECT_EQ(seen.escapeButton, QStringLiteral("Cancel"));
        EXPECT_EQ(seen.labelWidth,
                  45 * QFontMetrics(QApplication::font()).horizontalAdvance(QLatin1Char('W')));
      }
    }
  }
  window.stateForTest().prefs.ints[pref_key::DialogsFont] = 0;
}

// The rating and label commands' check marks show the value given: the
// command of that rating or label alone, none for no rating, no label or a
// value out of range; the rating steps only where there is room for them.
TEST_F(CullingControllerWindow, TheRatingAndLabelCommandsMarkTheValueShown) {
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  const auto action = [&](const char* id) {
    return window.keyact().action_map.value(QString::fromLatin1(id));
  };
  const char* const ratingIds[] = {"XMPRReject", "XMPNoRating", "XmpRating1", "XmpRating2",
                                   "XmpRating3", "XmpRating4",  "XmpRating5"};
  const char* const labelIds[] = {"XMPLabelSelect", "XMPLabelSecond", "XMPLabelApproved", "XMPLabelReview",
                                  "XMPLabelToDo"};
  for (const char* id : ratingIds) ASSERT_NE(action(id), nullptr) << id;
  for (const char* id : labelIds) ASSERT_NE(action(id), nullptr) << id;
  ASSERT_TRUE(action("XmpRatingPlus") && action("XmpRatingMinus"));
  for (const char* id : ratingIds) action(id)->setCheckable(true);
  for (const char* id : labelIds) action(id)->setCheckable(true);
  for (int rating = -2; rating <= 6; ++rating) {
    SCOPED_TRACE(testing::Message() << "rating " << rating);
    for (const char* id : ratingIds) action(id)->setChecked(true);
    culling.checkRatingActions(rating);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(action(ratingIds[i])->isChecked(), rating != 0 && i == rating + 1) << ratingIds[i];
    EXPECT_EQ(action("XmpRatingPlus")->isEnabled(), rating >= -1 && rating <= 4);
    EXPECT_EQ(action("XmpRatingMinus")->isEnabled(), rating >= 1 && rating <= 5);
  }
  for (int label = -1; label <= 6; ++label) {
    SCOPED_TRACE(testing::Message() << "label " << label);
    for (const char* id : labelIds) action(id)->setChecked(true);
    culling.checkLabelActions(label);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(action(labelIds[i])->isChecked(), label == i + 1) << labelIds[i];
  }

  // A value the window shows marks its command as well as the panel's button.
  KMO_WindowCulling& parts = culling;
  parts.showRating(3, true);
  parts.showLabel(2, true);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(action(ratingIds[i])->isChecked(), i == 4) << ratingIds[i];
  for (int i = 0; i < 5; ++i) EXPECT_EQ(action(labelIds[i])->isChecked(), i == 1) << labelIds[i];
  ASSERT_TRUE(window.gui().xmpWindow);
  EXPECT_EQ(window.gui().xmpWindow->getRating(), 3);
  EXPECT_EQ(window.gui().xmpWindow->getLabel(), 2);
}

// While a batch runs, the culling pauses the folder tree's change monitor
// and marks the filter's pending work as a batch; both end with it.
TEST_F(CullingControllerWindow, ARunningBatchPausesTheFolderMonitorAndMarksTheFilterWork) {
  KMO_WindowCulling& parts = window.cullingController()->cullingParts();
  ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree);
  ASSERT_TRUE(window.thumbnailsController()->hosts().filter());
  const auto& work = window.thumbnailsController()->hosts().filter()->pass.pendingFilterWork;
  for (const bool running : {true, false, true, false}) {
    SCOPED_TRACE(running);
    parts.folderMonitorPaused(running);
    parts.batchRunning(running);
    EXPECT_EQ(window.root().foldersData->tree->monitorPaused, running ? 1 : 0);
    EXPECT_EQ((work.loadAcquire() & FFW_BATCH) != 0, running);
  }
}

// The bottom bar's rating and label controls show the value given: the
// reject button or the stars up to the rating, the label's button and the
// indicator's tip naming it. A show of the value the buttons already show
// is skipped unless forced or the remembered value was forgotten; the
// buttons are enabled and cleared together.
TEST_F(CullingControllerWindow, TheBottomBarShowsTheRatingAndTheLabelAndSkipsTheSameValue) {
  KMO_BottomBarRatings& culling = window.cullingController()->bottomBar();
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  for (KMO_BB_Button* b : bar.ratingButtons) ASSERT_NE(b, nullptr);
  for (KMO_BB_Button* b : bar.labelButtons) ASSERT_NE(b, nullptr);
  ASSERT_NE(bar.labelIndicator, nullptr);
  for (KMO_BB_Button* b : bar.ratingButtons) b->setCheckable(true);
  for (KMO_BB_Button* b : bar.labelButtons) b->setCheckable(true);
  const auto stars = [&] {
    QString shown;
    for (int i = 0; i < 7; ++i)
      shown += bar.ratingButtons[i]->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
    return shown;
  };
  const struct {
    int rating;
    const char* shown;  // reject, none, one to five stars
  } ratings[] = {{-1, "x------"}, {0, "-------"}, {1, "--x----"}, {3, "--xxx--"}, {5, "--xxxxx"}};
  for (const auto& r : ratings) {
    SCOPED_TRACE(r.rating);
    culling.setBottomBarRatingButtons(r.rating, true);
    EXPECT_EQ(stars(), QString::fromLatin1(r.shown));
    EXPECT_EQ(bar.ratingButtons[1]->property("prevrating").toInt(), r.rating + 20);
  }
  // The same rating again is skipped; forced, or once forgotten, it shows.
  bar.ratingButtons[2]->setChecked(false);
  culling.setBottomBarRatingButtons(5, false);
  EXPECT_EQ(stars(), QStringLiteral("---xxxx"));
  culling.setBottomBarRatingButtons(5, true);
  EXPECT_EQ(stars(), QStringLiteral("--xxxxx"));
  bar.ratingButtons[2]->setChecked(false);
  culling.clearBottomBarShownValues();
  EXPECT_EQ(bar.ratingButtons[1]->property("prevrating").toInt(), 0);
  culling.setBottomBarRatingButtons(5, false);
  EXPECT_EQ(stars(), QStringLiteral("--xxxxx"));
  culling.setBottomBarRatingButtons(2, false);
  EXPECT_EQ(stars(), QStringLiteral("--xx---"));

  for (const int show : {1, 0}) {
    window.stateForTest().prefs.ints[pref_key::ShowXMPRejectButton] = show;
    culling.setBottomBarRejectButton();
    EXPECT_EQ(bar.ratingButtons[0]->isHidden(), show == 0) << show;
  }

  const QStringList names = window.stateForTest().xmpConfig.xmpLabels();
  ASSERT_GE(names.size(), 5);
  const auto labels = [&] {
    QString shown;
    for (int i = 1; i < 6; ++i) {
      shown += bar.labelButtons[i]->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
      EXPECT_EQ(bar.labelButtons[i]->property("buttonchecked").toInt(),
                bar.labelButtons[i]->isChecked() ? 1 : 0);
    }
    return shown;
  };
  const struct {
    int label;
    const char* shown;  // labels one to five
  } shownLabels[] = {{0, "-----"}, {1, "x----"}, {3, "--x--"}, {5, "----x"}};
  for (const auto& l : shownLabels) {
    SCOPED_TRACE(l.label);
    culling.setBottomBarLabel(l.label, true);
    EXPECT_EQ(labels(), QString::fromLatin1(l.shown));
    EXPECT_EQ(
        bar.labelIndicator->toolTip(),
        QStringLiteral("XMP Label: ") + (l.label > 0 ? names[l.label - 1] : QStringLiteral("No Label")));
    EXPECT_EQ(bar.labelIndicator->property("prevlabel").toInt(), l.label + 20);
    EXPECT_EQ(bar.labelIndicator->property("xmpversion").toInt(),
              int(window.stateForTest().xmpConfig.generation) + 20);
  }
  // The same label again is skipped unless forced, forgotten, or the label
  // names changed since.
  bar.labelButtons[5]->setChecked(false);
  culling.setBottomBarLabel(5, false);
  EXPECT_FALSE(bar.labelButtons[5]->isChecked());
  window.stateForTest().xmpConfig.generation += 1;
  culling.setBottomBarLabel(5, false);
  EXPECT_TRUE(bar.labelButtons[5]->isChecked());
  bar.labelButtons[5]->setChecked(false);
  culling.clearBottomBarShownValues();
  EXPECT_EQ(bar.labelIndicator->property("prevlabel").toInt(), 0);
  culling.setBottomBarLabel(5, false);
  EXPECT_TRUE(bar.labelButtons[5]->isChecked());

  // Each label button's tip names what it sets.
  culling.setBottomLabelEditorColorAndTooltip();
  EXPECT_EQ(bar.labelButtons[0]->toolTip(), QStringLiteral("Clear Label"));
  for (int i = 1; i < 6; ++i)
    EXPECT_EQ(bar.labelButtons[i]->toolTip(), QStringLiteral("Set XMP Label to: ") + names[i - 1]) << i;

  // Disabled and cleared together: every check but "no rating" and the
  // label's clear button goes, and
  // the values shown are forgotten; enabled again, nothing is cleared.
  culling.setBottomBarRatingButtons(4, true);
  culling.setBottomBarLabel(2, true);
  bar.ratingButtons[1]->setChecked(true);
  bar.labelButtons[0]->setChecked(true);
  culling.bottomBarRatingLabelEnable(false, true);
  EXPECT_TRUE(bar.labelButtons[0]->isChecked()) << "the clear button keeps its state";
  for (KMO_BB_Button* b : bar.ratingButtons) EXPECT_FALSE(b->isEnabled());
  for (KMO_BB_Button* b : bar.labelButtons) EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(stars(), QStringLiteral("-x-----"));
  EXPECT_EQ(labels(), QStringLiteral("-----"));
  EXPECT_EQ(bar.ratingButtons[1]->property("prevrating").toInt(), 0);
  EXPECT_EQ(bar.labelIndicator->property("prevlabel").toInt(), 0);
  bar.ratingButtons[1]->setChecked(false);
  culling.setBottomBarRatingButtons(4, true);
  culling.setBottomBarLabel(2, true);
  culling.bottomBarRatingLabelEnable(true, false);
  for (KMO_BB_Button* b : bar.ratingButtons) EXPECT_TRUE(b->isEnabled());
  for (KMO_BB_Button* b : bar.labelButtons) EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(stars(), QStringLiteral("--xxxx-"));
  EXPECT_EQ(labels(), QStringLiteral("-x---"));

  // The XMP panel forgets what it showed too.
  ASSERT_NE(window.gui().xmpWindow, nullptr);
  window.gui().xmpWindow->shownRating = 3;
  window.gui().xmpWindow->shownLabel = 2;
  culling.clearXMPButtonsCache();
  EXPECT_EQ(window.gui().xmpWindow->shownRating, -10);
  EXPECT_EQ(window.gui().xmpWindow->shownLabel, -10);
  EXPECT_EQ(bar.ratingButtons[1]->property("prevrating").toInt(), 0);
}

// The XMP panel's title and description requests open the shown file's
// editor on the field asked for, with the panel's texts; while the panel's
// controls are off (no file to write to) nothing opens.
TEST_F(CullingControllerWindow, ThePanelsTitleAndDescriptionRequestsOpenTheEditorOnTheirField) {
  const QString shown = touch("a.dng");
  deliver({shown, touch("b.dng")});
  window.openingRoad()->state().currentFile = shown;
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(panel && !panel->labelButtons.isEmpty());
  panel->titleText = QStringLiteral("Harbour");
  panel->descriptionText = QStringLiteral("At dawn");
  const struct {
    const char* what;
    void (KMO_IPTCCommands::*request)();
    bool panelOn;
    int field;  // 0: no editor, 1: title, 2: description
  } cases[] = {
      {"title", &KMO_IPTCCommands::editIPTCTitle, true, 1},
      {"description", &KMO_IPTCCommands::editIPTCDesc, true, 2},
      {"title, panel off", &KMO_IPTCCommands::editIPTCTitle, false, 0},
      {"description, panel off", &KMO_IPTCCommands::editIPTCDesc, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel->labelButtons[0]->setEnabled(c.panelOn);
    int field = 0, top = -1, expectedTop = -2;
    QString title, description, selected;
    const int opened = answerModals<KMO_IPTCEdit>(
        [&](KMO_IPTCEdit* editor) {
          QWidget* focus = editor->focusWidget();
          field = focus == editor->titleEdit ? 1 : focus == editor->descriptionEdit ? 2 : -1;
          title = editor->titleEdit->text();
          description = editor->descriptionEdit->toPlainText();
          selected = field == 1 ? editor->titleEdit->selectedText()
                                : editor->descriptionEdit->textCursor().selectedText();
          top = editor->y();
          expectedTop = window.geometry().top() + window.geometry().height() - int(1.5 * editor->height());
          editor->reject();
        },
        [&] { (window.cullingController()->iptc().*c.request)(); });
    EXPECT_EQ(opened, c.field > 0 ? 1 : 0);
    EXPECT_EQ(field, c.field);
    if (c.field > 0) {
      EXPECT_EQ(title, QStringLiteral("Harbour"));
      EXPECT_EQ(description, QStringLiteral("At dawn"));
      // The asked field's text is selected, ready to be typed over.
      EXPECT_EQ(selected, c.field == 1 ? QStringLiteral("Harbour") : QStringLiteral("At dawn"));
      // Its bottom half a height above the window's lower edge.
      EXPECT_EQ(top, expectedTop);
    }
  }
}

// In the grid, where the single-file keys act on the selection, the panel's
// title and description requests and the editor's key open the batch form
// over the checked files; otherwise the shown file's own form.
TEST_F(CullingControllerWindow, UnderBatchKeysTheCaptionRequestsEditTheCheckedFilesTogether) {
  const QString shown = touch("a.dng"), b = touch("b.dng"), c = touch("c.dng");
  deliver({shown, b, c});
  window.openingRoad()->state().currentFile = shown;
  window.context().listModel()->setSelectionByPaths({b, c}, true, false);
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(panel && !panel->labelButtons.isEmpty());
  panel->labelButtons[0]->setEnabled(true);
  QAction* key = window.keyact().action_map.value(QStringLiteral("XMPIPTCEdit"));
  ASSERT_TRUE(key);
  key->setEnabled(true);
  // The commands act on the checked files in the grid only.
  quint32 features = 0;
  ASSERT_TRUE(kmo::test::showGridForBatchKeys(window, features));
  const struct {
    const char* what;
    void (KMO_IPTCCommands::*request)();
  } requests[] = {{"title", &KMO_IPTCCommands::editIPTCTitle},
                  {"description", &KMO_IPTCCommands::editIPTCDesc},
                  {"key", &KMO_IPTCCommands::editIPTCKey}};
  for (const bool batchKeys : {true, false}) {
    window.root().featureSet = batchKeys ? features | FEATURE_KEYS_AS_BATCH : features;
    for (const auto& r : requests) {
      SCOPED_TRACE(testing::Message() << r.what << (batchKeys ? " batch keys" : " single keys"));
      bool batchForm = false;
      QString heading;
      const int opened = answerModals<KMO_IPTCEdit>(
          [&](KMO_IPTCEdit* editor) {
            batchForm = editor->setTitle != nullptr;
            if (editor->heading) heading = editor->heading->text();
            editor->reject();
          },
          [&] { (window.cullingController()->iptc().*r.request)(); });
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(batchForm, batchKeys);
      if (batchKeys) EXPECT_EQ(heading, QStringLiteral("Set Title/Description for 2 files"));
    }
  }
  window.root().featureSet = features;
  window.gui().centralStack->setCurrentIndex(0);
}

// The editor of a listed file other than the shown one starts from that
// file's own title and description in the list, not the panel's; accepted,
// its texts are written for that file and the panel keeps the shown file's.
TEST_F(CullingControllerWindow, TheEditorOfAnotherListedFileStartsFromItsListedTexts) {
  const QString shown = touch("a.dng"), other = touch("b.dng");
  deliver({shown, other});
  window.openingRoad()->state().currentFile = shown;
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(panel);
  panel->titleText = QStringLiteral("Harbour");
  panel->descriptionText = QStringLiteral("At dawn");
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_EQ(model->rowCount(), 2);
  for (fileInfoData& record : model->displayedList) {
    if (record.main.filePath() != other) continue;
    record.metadata = kmo::test::metadataItem({});
    record.metadata->exif->xmp.title = QStringLiteral("Pier");
    record.metadata->exif->xmp.description = QStringLiteral("Low tide");
  }
  QString title, description;
  const int opened = answerModals<KMO_IPTCEdit>(
      [&](KMO_IPTCEdit* editor) {
        title = editor->titleEdit->text();
        description = editor->descriptionEdit->toPlainText();
        editor->titleEdit->setText(QStringLiteral("Pier at noon"));
        editor->accept();
      },
      [&] { window.cullingController()->iptc().batchEditIPTCDispatcher(kmo_filelist_t(), other); });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(title, QStringLiteral("Pier"));
  EXPECT_EQ(description, QStringLiteral("Low tide"));
  EXPECT_EQ(panel->titleText, QStringLiteral("Harbour"));
  EXPECT_EQ(panel->descriptionText, QStringLiteral("At dawn"));
  QByteArray written;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
    if (f.fileName() != "a.dng" && f.fileName() != "b.dng") {
      QFile file(f.filePath());
      if (file.open(QIODevice::ReadOnly)) written += file.readAll();
    }
  EXPECT_TRUE(written.contains("Pier at noon")) << written.constData();
}

// The shown file's editor starts from the panel's texts; accepted, both new
// texts go to the panel and into the file's sidecar; cancelled, nothing
// changes.
TEST_F(CullingControllerWindow, TheShownFilesEditorAcceptedPutsItsTextsInThePanelAndTheSidecar) {
  const QString shown = touch("a.dng");
  deliver({shown, touch("b.dng")});
  window.openingRoad()->state().currentFile = shown;
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(panel);
  panel->titleText = QStringLiteral("Harbour");
  panel->descriptionText = QStringLiteral("At dawn");
  const auto sidecars = [&] {
    QByteArray written;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
      if (f.suffix() != QLatin1String("dng")) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly)) written += file.readAll();
      }
    return written;
  };
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    QString title, description;
    const int opened = answerModals<KMO_IPTCEdit>(
        [&](KMO_IPTCEdit* editor) {
          title = editor->titleEdit->text();
          description = editor->descriptionEdit->toPlainText();
          editor->titleEdit->setText(QStringLiteral("Harbour at noon"));
          editor->descriptionEdit->setPlainText(QStringLiteral("Boats out"));
          if (accept)
            editor->accept();
          else
            editor->reject();
        },
        [&] { window.cullingController()->iptc().batchEditIPTCDispatcher(kmo_filelist_t(), shown); });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(title, QStringLiteral("Harbour"));
    EXPECT_EQ(description, QStringLiteral("At dawn"));
    EXPECT_EQ(panel->titleText, accept ? QStringLiteral("Harbour at noon") : QStringLiteral("Harbour"));
    EXPECT_EQ(panel->descriptionText, accept ? QStringLiteral("Boats out") : QStringLiteral("At dawn"));
    const QByteArray written = sidecars();
    EXPECT_EQ(written.contains("Harbour at noon"), accept) << written.constData();
    EXPECT_EQ(written.contains("Boats out"), accept) << written.constData();
  }
}

// An undone rating or label wakes the filter pass when the shown list
// depends on values: a filter's criteria, its name pattern or a sort by
// metadata; a plain list sorted by name is left alone.
TEST_F(CullingControllerWindow, AnUndoneValueRefiltersOnlyAListThatDependsOnValues) {
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  KMO_FilesFilterPass& pass = window.thumbnailsController()->hosts().filter()->pass;
  const filterSettings filterBefore = pass.currentFilter;
  const unsigned sortBefore = pass.lastSortOrder;
  const struct {
    const char* what;
    bool criteria, pattern;
    unsigned sort;
    bool wakes;
  } cases[] = {
      {"criteria", true, false, 0, true},         {"pattern", false, true, 0, true},
      {"sort by value", false, false, 0x8, true}, {"sort by value, high bit", false, false, 0x200, true},
      {"name sort", false, false, 0x7, false},    {"sort past the value bits", false, false, 0x400, false},
      {"nothing", false, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pass.currentFilter = filterSettings();
    if (c.criteria) pass.currentFilter.criteria[2] = QSet<quint32>{514};
    if (c.pattern) pass.currentFilter.pattern = QStringLiteral("IMG_*");
    pass.lastSortOrder = c.sort;
    pass.pendingFilterWork.storeRelaxed(0);
    culling.refilterAfterUndo();
    EXPECT_EQ((pass.pendingFilterWork.loadRelaxed() & FFW_WAKE) != 0, c.wakes);
  }
  pass.currentFilter = filterBefore;
  pass.lastSortOrder = sortBefore;
  pass.pendingFilterWork.storeRelaxed(0);
}

// The confirmation overlay of a rating or label change shows in the views
// its preference names (1: the single image, 2: the grid), with the label's
// name and "(not saved)" after a write that failed; a note of a change not
// saved shows its own text.
// The culling's view of the list: rows by path, the listed files, and the
// orientation a file holds: a listed file's from the list, another file's
// from its sidecar.
TEST_F(CullingControllerWindow, TheListAndTheSidecarsAnswerTheCullingsQuestions) {
  const QStringList paths = {touch("a.dng"), touch("b.dng")};
  deliver(paths);
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  EXPECT_EQ(culling.rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(culling.rowOfPath(paths[row]), row);
    EXPECT_EQ(culling.rowPath(row), paths[row]);
    EXPECT_TRUE(culling.rowPaired(row).isEmpty());
    EXPECT_TRUE(culling.listHolds(paths[row]));
  }
  const QString outside = touch("outside.dng");
  for (const QString& absent : {QString(), outside}) {
    SCOPED_TRACE(qPrintable(absent));
    EXPECT_EQ(culling.rowOfPath(absent), -1);
    EXPECT_FALSE(culling.listHolds(absent));
  }
  EXPECT_TRUE(culling.rowPath(2).isEmpty());
  EXPECT_TRUE(culling.rowPath(-1).isEmpty());
  const kmo_cached_xmp_t none = culling.rowXMP(5);
  EXPECT_EQ(none.rating, kmo_cached_xmp_t().rating);
  EXPECT_EQ(none.label, kmo_cached_xmp_t().label);

  // Both sidecars say 6: only the file outside the list is read from its own.
  const auto writeSidecar = [](const QString& image) {
    QFile f(QString(image).replace(QStringLiteral(".dng"), QStringLiteral(".xmp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
        "tiff:Orientation=\"6\"/>"
        "</rdf:RDF></x:xmpmeta>");
  };
  writeSidecar(outside);
  writeSidecar(paths[0]);
  EXPECT_EQ(culling.storedOrientation(outside), 6);
  const int listed =
      window.context().listModel()->data(window.context().listModel()->index(0, 0), TMR_ORIENTATION).toInt();
  EXPECT_NE(listed, 6);
  EXPECT_EQ(culling.storedOrientation(paths[0]), listed);
  EXPECT_LE(culling.storedOrientation(QDir(folder).filePath("nowhere.dng")), 1);

  // The grid's target: its active thumbnail while it shows without raw
  // reading; none otherwise, nor when no thumbnail is active.
  QStackedWidget* central = window.gui().centralStack;
  QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
  ASSERT_TRUE(central && central->count() > 1 && rawRead);
  rawRead->setCheckable(true);
  const struct {
    int active;
    bool grid, rawRead;
    bool targets;
  } grids[] = {
      {1, true, false, true}, {-1, true, false, false}, {1, true, true, false}, {1, false, false, false}};
  for (const auto& g : grids) {
    SCOPED_TRACE(testing::Message() << g.active << " " << g.grid << " " << g.rawRead);
    window.thumbnailData()->setFileActivationState(g.active >= 0 ? paths[g.active] : QString(),
                                                   g.active >= 0 ? 2 : 0, false);
    central->setCurrentIndex(g.grid ? 1 : 0);
    rawRead->setChecked(g.rawRead);
    EXPECT_EQ(culling.gridTargetFile(), g.targets ? paths[1] : QString());
  }
  central->setCurrentIndex(0);
  rawRead->setChecked(false);
}

// A listed file's values come from its metadata record: rating, label, the
// label's own text, title and description; a file not read yet has none.
TEST_F(CullingControllerWindow, AListedFilesValuesComeFromItsMetadataRecord) {
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_NE(model, nullptr);
  kmo::test::XmpValues v;
  v.rating = 4;
  v.label = 2;
  SharedMetadataCacheItem item = kmo::test::metadataItem(v);
  item->exif->xmp.labelText = QStringLiteral("Print it");
  item->exif->xmp.title = QStringLiteral("Harbour at dusk");
  item->exif->xmp.description = QStringLiteral("Boats coming in");
  const QString read = folder + "/a.dng", unread = folder + "/b.dng";
  kmo::test::loadRecords(*model, {kmo::test::thumbRecord(read, item), kmo::test::thumbRecord(unread)});
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  ASSERT_EQ(culling.rowOfPath(read), 0);
  const kmo_cached_xmp_t values = culling.rowXMP(0);
  EXPECT_EQ(values.rating, 4);
  EXPECT_EQ(values.label, 2);
  EXPECT_EQ(values.labelText, QStringLiteral("Print it"));
  EXPECT_EQ(values.title, QStringLiteral("Harbour at dusk"));
  EXPECT_EQ(values.description, QStringLiteral("Boats coming in"));
  const kmo_cached_xmp_t none = culling.rowXMP(culling.rowOfPath(unread));
  EXPECT_LE(none.rating, -3);
  EXPECT_TRUE(none.labelText.isEmpty() && none.title.isEmpty() && none.description.isEmpty());
}

// The exposures a sidecar write records come from the window's processor:
// its baseline and the full baseline the settings string ends its BLE part
// with.
TEST_F(CullingControllerWindow, TheSidecarsBaselineExposureComesFromTheWindowsProcessor) {
  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_NE(processor, nullptr);
  auto& prefs = window.stateForTest().prefs.ints;
  prefs[pref_key::UseAdobeBLE] = 1;
  prefs[pref_key::AdobeBLEOverride] = 0;
  processor->baselineExposure = 0.3f;
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  EXPECT_FLOAT_EQ(culling.baselineExposure(), 0.3f);
  EXPECT_FLOAT_EQ(culling.fullBLE(), 0.35f);
  const QString ble = culling.makeXMPSettingsString().section(QLatin1Char(';'), 0, 0);
  EXPECT_TRUE(ble.startsWith(QStringLiteral("BLE:1/0/"))) << qPrintable(ble);
  EXPECT_TRUE(ble.endsWith(QStringLiteral("/0.35"))) << qPrintable(ble);
}

TEST_F(CullingControllerWindow, TheConfirmationOverlayShowsWhereItsPreferenceSaysWithWhatChanged) {
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  KMO_XMP_Feedback* overlay = window.gui().xmpFeedback;
  ASSERT_NE(overlay, nullptr);
  ASSERT_FALSE(window.services().fileList->gridShown());
  const QString label2 = window.root().xmpConfig.valueToLabel(2);
  const struct {
    int mode;
    bool isLabel;
    int value;
    bool saved;
    const char* shows;  // nullptr: not shown
  } cases[] = {
      {1, true, 2, true, "Label set to: %1"},
      {1, false, 3, false, "Rating set to: 3 (not saved)"},
      {3, false, -1, true, "Rating set to: Reject"},
      {1, true, 0, true, "Label cleared"},
      {2, false, 4, true, nullptr},
      {0, true, 2, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.isLabel << " " << c.value);
    window.stateForTest().prefs.ints[pref_key::XMPRatingLabelVisualFeedback] = c.mode;
    overlay->hide();
    overlay->textLabel->setText(QStringLiteral("before"));
    culling.feedback(c.isLabel, c.value, c.saved);
    if (!c.shows) {
      EXPECT_TRUE(overlay->isHidden());
      EXPECT_EQ(overlay->textLabel->text(), QStringLiteral("before"));
      continue;
    }
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->textLabel->text(), QString::fromLatin1(c.shows).arg(label2));
    // Centred over the image view, its bottom edge at five sixths of the
    // view's height.
    if (QWidget* view = window.gui().viewGrid ? window.gui().viewGrid->view(-1) : nullptr) {
      const QPoint origin = view->mapToGlobal(QPoint(0, 0));
      EXPECT_EQ(overlay->pos(), QPoint(origin.x() + (view->width() - overlay->width()) / 2,
                                       origin.y() + view->height() * 5 / 6 - overlay->height()));
    }
  }
  overlay->hide();
  culling.notSaved(QStringLiteral("Rating not saved: read-only file"));
  EXPECT_FALSE(overlay->isHidden());
  EXPECT_EQ(overlay->textLabel->text(), QStringLiteral("Rating not saved: read-only file"));
  EXPECT_TRUE(kmo::test::waitFor([&] { return overlay->isHidden(); }, 10000)) << "the overlay goes by itself";
}

// Sidecars written before version 1.3 (10300) kept their exposure a quarter
// stop higher; a missing file is reported once through the XMP warning,
// whose "do not warn again" ends the reports; the batch progress dialog
// opens shown, frameless, forty letters wide.
TEST_F(CullingControllerWindow, OldExposuresMissingFilesAndTheBatchProgressDialog) {
  KMO_CullingController& controller = *window.cullingController();
  const struct {
    qint32 version;
    float after;
  } exposures[] = {{10299, 0.75f}, {10300, 1.0f}, {0, 0.75f}, {20000, 1.0f}};
  for (const auto& e : exposures) {
    XMPData data;
    data.version = e.version;
    data.exposure = 1.0f;
    controller.patchOldExposure(data);
    EXPECT_FLOAT_EQ(data.exposure, e.after) << e.version;
  }

  QStringList boxes;
  bool doNotWarn = false;
  kmo::test::ScriptedCullingBoxes script(controller.cullingParts());
  script.box = [&](kmo_culling_box kind, const QString&, const QString& text) {
    boxes << QStringLiteral("%1 %2").arg(int(kind)).arg(text);
    return doNotWarn;
  };
  const QString present = touch("here.dng");
  const QString missing = QDir(folder).filePath("gone.dng");
  bool warnAgain = true;
  EXPECT_TRUE(controller.checkExistentFile("Missing", "No %1", present, warnAgain));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_FALSE(controller.checkExistentFile("Missing", "No %1", missing, warnAgain));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], QStringLiteral("%1 No %2").arg(int(kmo_culling_box::XMPWarning)).arg(missing));
  EXPECT_TRUE(warnAgain) << "warned, and to be warned again";
  doNotWarn = true;
  EXPECT_FALSE(controller.checkExistentFile("Missing", "No %1", missing, warnAgain));
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_FALSE(warnAgain);
  EXPECT_FALSE(controller.checkExistentFile("Missing", "No %1", missing, warnAgain));
  EXPECT_EQ(boxes.size(), 2) << "no warning once declined";

  std::unique_ptr<QProgressDialog> progress(
      controller.cullingParts().makeBatchProgressDialog2("Writing", 7, &window));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->labelText(), QStringLiteral("Writing"));
  EXPECT_EQ(progress->maximum(), 7);
  EXPECT_EQ(progress->minimum(), 0);
  EXPECT_FALSE(progress->isHidden());
  EXPECT_TRUE(progress->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(progress->minimumWidth(), 40 * QFontMetrics(window.font()).horizontalAdvance(QLatin1Char('W')));
}

}  // namespace culling_controller_test

namespace culling_controller_test {

// A file the filter cannot judge yet has its metadata asked for, and the
// selection waits for it behind a progress dialog that counts the listed
// files: cancelled, it selects nothing; when the metadata does not come,
// the files that could be judged are selected.
TEST_F(CullingControllerWindow, SelectingByRatingWaitsForMissingMetadataBehindACancellableProgress) {
  using kmo::test::ratedRecord;
  using kmo::test::thumbRecord;
  const QString a = touch("a.dng"), b = touch("b.dng"), c = touch("c.dng");
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_NE(model, nullptr);
  const auto checked = [model] { return checkedPaths(*model); };
  enum { Three = 5 };
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "metadata never comes");
    kmo::test::loadRecords(*model, {ratedRecord(a, 3), thumbRecord(b), ratedRecord(c, 3)});
    model->setSelectionByPaths({}, true, false);
    // The new list is counted again.
    window.thumbnailsController()->hosts().filter()->pass.statsDirty.storeRelaxed(1);
    const int queuedBefore = window.thumbnailData()->decoder->pendingMetadataJobs();
    QString label;
    int maximum = -1, value = -1, shown = 0;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(top);
        // Looked at once the wait has counted the files read so far.
        if (!progress || progress->isHidden() || progress->wasCanceled() || progress->value() < 0) continue;
        if (label.isEmpty()) ++shown;
        label = progress->labelText();
        maximum = progress->maximum();
        value = progress->value();
        if (cancel) progress->cancel();
      }
    });
    watch.start();
    answerModals<KMO_FilterSetupDialog>(
        [&](KMO_FilterSetupDialog* dialog) {
          dialog->ratingBoxes[Three]->setChecked(true);
          dialog->accept();
        },
        [&] { window.cullingController()->selection().selectByRatingLabel(); });
    watch.stop();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(label, QStringLiteral("Fetching metadata for 3 files"));
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(value, 2) << "two of the three files are read";
    EXPECT_GT(window.thumbnailData()->decoder->pendingMetadataJobs(), queuedBefore);
    EXPECT_EQ(checked(), cancel ? QStringList() : (QStringList{a, c}));
    for (QWidget* top : QApplication::topLevelWidgets())
      EXPECT_FALSE(qobject_cast<QProgressDialog*>(top) && top->isVisible())
          << "the progress dialog is closed";
  }
}

}  // namespace culling_controller_test
