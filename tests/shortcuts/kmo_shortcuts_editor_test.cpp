/*
 * Tests the shortcut editor dialog, partly by pressing the buttons on an action's line and partly
 * by calling its edit methods directly. A press names the action, the button's position and the
 * trigger the capture is to deliver; the fixture records the capture requests, questions and
 * refusals that result. The tests then compare the triggers in the editor's own copy of the
 * registry with the buttons shown, since the two must change together. Others check which chapters
 * and lines are built, how pages follow the list, and how the dialog is placed and closed. Each
 * test builds its own editor, so no edit carries over to the next test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <functional>

#include "shortcuts/kmo_shortcuts_edit_group.h"
#include "tests/shortcuts/shortcut_editor_fixture.h"

namespace {

using kmo::test::EditorFixture;

const int addButton = 0;
// A line holds the add button first and then a pair for each trigger, the trigger and its remove
// button. Trigger 1 is therefore at position 3 and its remove button at 4. Positions shift after
// each add or remove, so they must be worked out from the current list.
int triggerButton(int i) { return 1 + 2 * i; }
int removeButton(int i) { return 2 + 2 * i; }

}  // namespace

TEST(KMO_ShortcutsEditor, AddReplaceAndRemoveChangeTheLineAndTheCopyOnly) {
  EditorFixture f;
  f.press("OpenFile", addButton, "Key:Ctrl+F2");
  EXPECT_EQ(f.triggers("OpenFile"), (QStringList{"Key:Ctrl+F2", "Key:Ctrl+O"}));
  EXPECT_EQ(f.buttonTexts("OpenFile"), (QStringList{"[+]", "Ctrl+F2", "[x]", "Ctrl+O", "[x]"}));
  ASSERT_EQ(f.requests.size(), 1);
  EXPECT_EQ(f.requests.at(0).description, QStringLiteral("Open file"));
  // An add has no trigger to show in the capture, while the replacement further down passes the
  // text of the one being replaced.
  EXPECT_TRUE(f.requests.at(0).currentText.isEmpty());
  EXPECT_TRUE(f.requests.at(0).removeExtraShift);

  f.press("OpenFile", triggerButton(1), "Key:Ctrl+F3");
  EXPECT_EQ(f.requests.at(1).currentText, QStringLiteral("Ctrl+O"));
  EXPECT_EQ(f.triggers("OpenFile"), (QStringList{"Key:Ctrl+F2", "Key:Ctrl+F3"}));
  EXPECT_EQ(f.buttonTexts("OpenFile"), (QStringList{"[+]", "Ctrl+F2", "[x]", "Ctrl+F3", "[x]"}));

  f.press("OpenFile", removeButton(0));
  EXPECT_EQ(f.triggers("OpenFile"), QStringList{"Key:Ctrl+F3"});
  EXPECT_EQ(f.buttonTexts("OpenFile"), (QStringList{"[+]", "Ctrl+F3", "[x]"}));

  // A cancelled capture changes nothing; the registry given in stays as it was.
  f.press("OpenFile", addButton);
  EXPECT_EQ(f.triggers("OpenFile"), QStringList{"Key:Ctrl+F3"});
  EXPECT_EQ(f.registry.items["OpenFile"].serialize(QKeySequence::PortableText), QStringList{"Key:Ctrl+O"});
  EXPECT_TRUE(f.questions.isEmpty());
}

TEST(KMO_ShortcutsEditor, TriggerHeldElsewhereMovesOnlyAfterYes) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    EditorFixture f;
    f.answerYes = yes;
    f.press("NextFile", addButton, "Key:Ctrl+O");
    // One question is recorded as two strings, first who holds the trigger and then what Yes will
    // do. Counts of questions in these tests are therefore twice the number of prompts.
    EXPECT_EQ(f.questions, (QStringList{"Key combination <b>Ctrl+O</b> already used in action<br/><b>Open file</b>",
                                        "Remove old shortcut and assign <b>Ctrl+O</b> key to<br/><b>Open next file (in "
                                        "current folder)</b>?"}));
    EXPECT_EQ(f.triggers("OpenFile"), yes ? QStringList() : QStringList{"Key:Ctrl+O"});
    // After Yes the trigger stands in front of the ones NextFile already had; after No its first
    // one is still Ctrl+Right.
    EXPECT_EQ(f.triggers("NextFile").first(), yes ? QStringLiteral("Key:Ctrl+O") : QStringLiteral("Key:Ctrl+Right"));
    // The old owner's line follows.
    EXPECT_EQ(f.buttonTexts("OpenFile").size(), yes ? 1 : 3);
  }
}

TEST(KMO_ShortcutsEditor, FixedAndHiddenOwnersAndTheSameActionFollowTheirRules) {
  EditorFixture f;  // no optional features: the large jumps have no lines
  // Fixed elsewhere: refused, nothing changes.
  f.press("OpenFile", addButton, "Key:Ctrl+Q");
  EXPECT_EQ(f.refusals, QStringList{"Key combination <b>Ctrl+Q</b> already used in action<br/><b>Exit "
                                    "program</b><p>This assignment cannot be removed"});
  EXPECT_EQ(f.triggers("OpenFile"), QStringList{"Key:Ctrl+O"});
  EXPECT_EQ(f.triggers("ExitProgram"), QStringList{"Key:Ctrl+Q"});
  // Held by an action whose feature is off: moved without a question.
  EXPECT_FALSE(f.editor.lineOfAction.contains("Prev2File"));
  f.press("OpenFile", addButton, "Key:Alt+Left");
  EXPECT_TRUE(f.questions.isEmpty());
  EXPECT_EQ(f.triggers("OpenFile"), (QStringList{"Key:Alt+Left", "Key:Ctrl+O"}));
  // Only the trigger that was taken leaves its old owner; the other one stays.
  EXPECT_EQ(f.triggers("Prev2File"), QStringList{"Key:Ctrl+Alt+Num+Left"});
  // Replacing with a trigger the action already holds, in any slot: nothing at all.
  f.press("OpenFile", triggerButton(0), "Key:Ctrl+O");
  f.press("OpenFile", triggerButton(1), "Key:Ctrl+O");
  EXPECT_EQ(f.triggers("OpenFile"), (QStringList{"Key:Alt+Left", "Key:Ctrl+O"}));
  EXPECT_TRUE(f.questions.isEmpty());
  // Adding one it already holds asks, and Yes moves it to the front.
  f.press("OpenFile", addButton, "Key:Ctrl+O");
  // Two strings are one prompt. The list below still has two triggers, so Ctrl+O was moved and not
  // doubled.
  EXPECT_EQ(f.questions.size(), 2);
  EXPECT_EQ(f.triggers("OpenFile"), (QStringList{"Key:Ctrl+O", "Key:Alt+Left"}));
}

TEST(KMO_ShortcutsEditor, NewTriggerGoesAfterTheFixedOneWhichStaysLocked) {
  EditorFixture f;
  f.press("Preferences", addButton, "Key:F9");
  EXPECT_EQ(f.triggers("Preferences"), (QStringList{"Key:Ctrl+,", "Key:F9"}));
  const QList<QPushButton*> buttons = f.buttons("Preferences");
  // The fixed trigger keeps a blank, disabled button where its [x] would be. Without that
  // placeholder the position formula would be wrong for each trigger after it.
  EXPECT_EQ(f.buttonTexts("Preferences"), (QStringList{"[+]", "Ctrl+,", "  ", "F9", "[x]"}));
  EXPECT_FALSE(buttons.at(triggerButton(0))->isEnabled());
  EXPECT_FALSE(buttons.at(removeButton(0))->isEnabled());
  EXPECT_TRUE(buttons.at(triggerButton(1))->isEnabled());
  EXPECT_EQ(buttons.at(triggerButton(1))->property("sname").toString(), QStringLiteral("F9"));
  // The item property is the trigger's index in the action's list, 1 for F9, and not the button's
  // position, which is 3.
  EXPECT_EQ(buttons.at(triggerButton(1))->property("item").toInt(), 1);
  EXPECT_EQ(buttons.at(triggerButton(1))->property("mode").toInt(), 1);
}

TEST(KMO_ShortcutsEditor, MouseOnlyActionTakesMouseButtonsOnly) {
  EditorFixture f;
  // A key and a wheel turn are both dropped without a question or a refusal, and the default mouse
  // trigger stays alone in the list.
  f.press("CustomWhiteBalance", addButton, "Key:F7");
  f.press("CustomWhiteBalance", addButton, "Wheel:WUp");
  EXPECT_EQ(f.triggers("CustomWhiteBalance"), QStringList{"Mouse:Alt+LClick"});
  f.press("CustomWhiteBalance", addButton, "Mouse:Ctrl+MClick");
  EXPECT_EQ(f.triggers("CustomWhiteBalance"), (QStringList{"Mouse:Ctrl+MClick", "Mouse:Alt+LClick"}));
  EXPECT_EQ(f.requests.at(0).flags & 1u, 1u);
  EXPECT_TRUE(f.questions.isEmpty() && f.refusals.isEmpty());
}

TEST(KMO_ShortcutsEditor, AmpersandShowsLiterallyOnItsButton) {
  EditorFixture f;
  f.press("OpenFile", addButton, "Key:Shift+&");
  // Qt reads a single ampersand in a button's text as the mark of a mnemonic, so it has to be
  // doubled to be seen. The sname property keeps the plain text, which must not be doubled.
  EXPECT_EQ(f.buttons("OpenFile").at(triggerButton(0))->text(), QStringLiteral("Shift+&&"));
  EXPECT_EQ(f.buttons("OpenFile").at(triggerButton(0))->property("sname").toString(), QStringLiteral("Shift+&"));
}

TEST(KMO_ShortcutsEditor, XmpRejectLinesAreShownDisabledWhileRejectIsOff) {
  EditorFixture f;
  f.editor.xmpRejectEnabled = false;
  // The refresh has to follow the change of the flag, as it brings the label and the buttons into
  // line with it.
  f.editor.refreshLabels();
  EXPECT_EQ(f.editor.labelOfAction.value("XMPRReject")->text(),
            QStringLiteral("<b>%1</b><br/><i>change disabled<br/>b/c XMP Reject use is disabled</i>")
                .arg(f.editor.shortcuts.items["XMPRReject"].description));
  const QList<QPushButton*> buttons = f.buttons("XMPRReject");
  ASSERT_EQ(buttons.size(), 3);
  for (int i : {addButton, triggerButton(0)}) {
    EXPECT_FALSE(buttons.at(i)->isEnabled());
    EXPECT_TRUE(buttons.at(i)->toolTip().startsWith(QStringLiteral("Change disabled: XMP Reject is turned off.")));
  }
  // Removing stays possible while adding and replacing are disabled, so a trigger can still be
  // cleared from the action.
  EXPECT_TRUE(buttons.at(removeButton(0))->isEnabled());
  f.press("XMPRReject", removeButton(0));
  EXPECT_TRUE(f.triggers("XMPRReject").isEmpty());
  // Other lines keep their plain labels and working buttons.
  EXPECT_EQ(f.editor.labelOfAction.value("OpenFile")->text(), QStringLiteral("<b>Open file</b>"));
  EXPECT_TRUE(f.buttons("OpenFile").at(addButton)->isEnabled());
}

TEST(KMO_ShortcutsEditor, RestoreDefaultsAsksNothingAndReachesActionsWithoutLines) {
  EditorFixture f;
  f.press("OpenFile", addButton, "Key:Ctrl+F2");
  // These two actions have no line in this editor and so no buttons to press; their triggers are
  // cleared directly in the editor's copy.
  f.editor.shortcuts.items["BenchmarkRun"].events.clear();
  f.editor.shortcuts.items["Next2File"].events.clear();
  f.editor.buttonBoxClicked(f.editor.buttonBox->button(QDialogButtonBox::RestoreDefaults));
  // A newly built registry holds the defaults and serves as the expected state for each id.
  const KMO_Shortcuts defaults;
  for (const QString& id : defaults.ids) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(f.editor.shortcuts.items[id].events, defaults.items[id].events);
  }
  EXPECT_EQ(f.buttonTexts("OpenFile"), (QStringList{"[+]", "Ctrl+O", "[x]"}));
  EXPECT_TRUE(f.questions.isEmpty());
}

TEST(KMO_ShortcutsEditor, ChaptersAndLinesFollowTheEnabledFeatures) {
  // The first value turns every optional feature off; the second includes both features tested
  // below, so one comparison with zero serves both runs.
  for (unsigned features : {0u, 0x7fu}) {
    SCOPED_TRACE(features);
    EditorFixture f(features, false);
    EXPECT_FALSE(f.editor.fixShiftBox->isChecked());
    EXPECT_EQ(f.editor.windowTitle(), QStringLiteral("Keyboard Shortcuts editor"));
    QStringList shown;
    for (int row = 0; row < f.editor.chapterList->count(); ++row) shown.append(f.editor.chapterList->item(row)->text());
    EXPECT_EQ(f.editor.chapterPages->count(), shown.size());
    // The batch chapters need bit 1; the large jumps bit 2.
    EXPECT_EQ(shown.contains(KMO_Shortcuts::helpChapters.at(18)), features != 0);
    EXPECT_EQ(f.editor.lineOfAction.contains("Next2File"), features != 0);
    EXPECT_TRUE(f.editor.lineOfAction.contains("OpenFile"));
    EXPECT_FALSE(f.editor.lineOfAction.contains("RecentFiles"));
    EXPECT_EQ(shown.first(), QStringLiteral("File Handling"));
  }
}

TEST(KMO_ShortcutsEditor, ButtonBoxClosesWithOneForOkAndZeroForCancel) {
  EditorFixture f;
  EXPECT_EQ(f.editor.buttonBox->button(QDialogButtonBox::Open)->text(), QStringLiteral("Load"));
  EXPECT_EQ(f.editor.buttonBox->button(QDialogButtonBox::Save)->text(), QStringLiteral("Export"));
  for (auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
    // exec() blocks in its own event loop, so the click is queued beforehand and is delivered once
    // that loop runs. Clicking before exec() would come too early, and clicking after it would
    // never be reached.
    QTimer::singleShot(0, &f.editor, [&f, button] { f.editor.buttonBox->button(button)->click(); });
    EXPECT_EQ(f.editor.exec(), button == QDialogButtonBox::Ok ? 1 : 0);
  }
}

TEST(KMO_ShortcutsEditor, StoredGeometryIsUsedOnlyWithinTheFontBounds) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(12);
  const QFontMetrics metrics(font);
  // The bounds are measured in units of the editor's font, so the test takes the width of an M and
  // the line height from the same font and size that setStyle is given.
  const int mWidth = metrics.horizontalAdvance(QStringLiteral("M"));
  const int line = metrics.height();
  const KMO_Shortcuts registry;
  // If an M is 10 pixels wide, this is 600 pixels and is kept, although it is below the 850 pixel
  // minimum of the fallback. The narrow one below has 300 pixels and is rejected, so the minimum
  // of 85 widths by 43 lines is set instead.
  const QRect plausible(10, 20, 60 * mWidth, 30 * line);
  KMO_ShortcutsEditor kept(registry, plausible, 0, true, nullptr);
  kept.setStyle(QString(), 12);
  EXPECT_EQ(kept.geometry(), plausible);
  KMO_ShortcutsEditor narrow(registry, QRect(10, 20, 30 * mWidth, 30 * line), 0, true, nullptr);
  narrow.setStyle(QStringLiteral("QDialog {}"), 12);
  EXPECT_EQ(narrow.minimumSize(), QSize(85 * mWidth, 43 * line));
  EXPECT_EQ(narrow.styleSheet(), QStringLiteral("QDialog {}"));
}

// Opened without a stored place, the editor comes up over the middle of the
// window it belongs to, its chapter list as wide as the longest chapter.
TEST(KMO_ShortcutsEditor, OpensCentredOverItsWindowWithTheChaptersFullyShown) {
  QWidget window;
  window.setGeometry(160, 120, 480, 360);
  window.show();
  const KMO_Shortcuts registry;
  KMO_ShortcutsEditor editor(registry, QRect(), 0, true, &window);
  editor.resize(320, 240);
  editor.show();
  // The offsets across and down are added together, so 2 pixels each way still pass. Frame
  // geometry is used on both sides, which counts any title bar and border in the centre.
  EXPECT_LE((editor.frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 4)
      << editor.frameGeometry().center().x() << "," << editor.frameGeometry().center().y();
  EXPECT_EQ(editor.chapterList->width(), editor.chapterList->sizeHintForColumn(0));
  editor.hide();
}

// Choosing a chapter in the list shows its page: the pages stand in the
// list's order, each holding the lines of the chapter the list names; the
// chapters without lines have no page and stay hidden. The editor has no
// help button in its title.
TEST(KMO_ShortcutsEditor, EachChapterInTheListShowsItsOwnPage) {
  for (unsigned features : {0u, 0x7fu}) {
    SCOPED_TRACE(features);
    EditorFixture f(features);
    QListWidget* list = f.editor.chapterList;
    ASSERT_GT(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(f.editor.chapterPages->currentIndex(), 0);
    EXPECT_FALSE(f.editor.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    // Row 0 is already current, and setting the current row again signals no change. Going from
    // the last row down makes each step a real change, which is also why the list must have more
    // than one row.
    for (int row = list->count() - 1; row >= 0; --row) {
      SCOPED_TRACE(row);
      list->setCurrentRow(row);
      EXPECT_EQ(f.editor.chapterPages->currentIndex(), row);
      auto* area = qobject_cast<QScrollArea*>(f.editor.chapterPages->currentWidget());
      ASSERT_NE(area, nullptr);
      auto* group = qobject_cast<KMO_ShortcutsEditGroup*>(area->widget());
      ASSERT_NE(group, nullptr);
      // A row counts only the chapters that are listed, while group->chapter is an index into all
      // help chapters. If chapter 2 were the first one left out, row 2 would show chapter 3, so
      // the two numbers must not be swapped.
      EXPECT_EQ(KMO_Shortcuts::helpChapters.at(group->chapter), list->item(row)->text());
      EXPECT_EQ(f.editor.groups.at(group->chapter), group);
    }
    int pages = 0;
    for (int chapter = 0; chapter < f.editor.scrollAreas.size(); ++chapter) {
      // indexOf gives -1 for a widget that is not in the stack. The scroll areas exist for all
      // chapters, so this tells the ones with a page from the rest.
      const bool paged = f.editor.chapterPages->indexOf(f.editor.scrollAreas.at(chapter)) >= 0;
      pages += paged ? 1 : 0;
      if (!paged) EXPECT_TRUE(f.editor.scrollAreas.at(chapter)->isHidden()) << chapter;
    }
    EXPECT_EQ(pages, list->count());
  }
}

// The editor has one page per help chapter; an action filed under a chapter
// past the last one gets no line, one in the last chapter does.
TEST(KMO_ShortcutsEditor, OnlyActionsOfAKnownChapterGetALine) {
  const int chapters = KMO_Shortcuts::helpChapters.size();
  KMO_Shortcuts registry;
  // Chapter indexes start at 0, so chapters - 1 is the last valid one and chapters the first
  // beyond it. Both must be set before the editor is built, because the lines are checked straight
  // after construction.
  registry.items["OpenFile"].helpChapter = chapters - 1;
  registry.items["NextFile"].helpChapter = chapters;
  KMO_ShortcutsEditor editor(registry, QRect(), 0, true, nullptr);
  EXPECT_EQ(editor.groups.size(), chapters);
  EXPECT_EQ(editor.scrollAreas.size(), chapters);
  EXPECT_TRUE(editor.lineOfAction.contains("OpenFile"));
  EXPECT_FALSE(editor.lineOfAction.contains("NextFile"));
  ASSERT_GT(editor.chapterList->count(), 0);
  // OpenFile alone is enough to have the last chapter listed, and it comes at the end because the
  // list keeps chapter order.
  EXPECT_EQ(editor.chapterList->item(editor.chapterList->count() - 1)->text(), KMO_Shortcuts::helpChapters.last());
}

// A new trigger goes right after the unbroken run of fixed triggers at the
// front, never past the fifth place nor past the end of the list.
TEST(KMO_ShortcutsEditor, NewTriggerPlaceFollowsTheLeadingFixedOnes) {
  // Bit i of the mask marks trigger i as fixed. Mask 0x5 with three held fixes 0 and 2, so the run
  // breaks at 1 and the place is 1. Mask 0x3 with one held has a run of two but is cut to the end
  // of the list, place 1. Mask 0x3F with seven held has a run of six and is capped at 5.
  const struct {
    unsigned fixedMask;
    int held, place;
  } cases[] = {{0x0u, 2, 0}, {0x1u, 2, 1}, {0x3u, 1, 1}, {0x5u, 3, 1},
               {0xFu, 6, 4}, {0x1Fu, 6, 5}, {0x3Fu, 7, 5}, {0x7Fu, 7, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixedMask);
    EditorFixture f;
    KMO_ShortcutItem& item = f.editor.shortcuts.items["OpenFile"];
    item.fixedKeysMask = c.fixedMask;
    item.events.clear();
    // The held triggers run from F13 up to F19 at most and differ from the added one, so indexOf
    // below can only find the new trigger.
    for (int i = 0; i < c.held; ++i) item.events.append(KMO_UserEvent(QStringLiteral("Key:Ctrl+Alt+F%1").arg(13 + i)));
    const KMO_UserEvent added(QStringLiteral("Key:Ctrl+Alt+Shift+F24"));
    f.editor.prependKey("OpenFile", -1, -1, added);
    EXPECT_EQ(f.editor.shortcuts.items["OpenFile"].events.indexOf(added), c.place);
    EXPECT_EQ(f.editor.shortcuts.items["OpenFile"].events.size(), c.held + 1);
  }
}

// An edit that names an action the editor does not know, or a trigger place
// outside the action's list, leaves every action as it was and adds none.
TEST(KMO_ShortcutsEditor, EditsOfUnknownActionsOrPlacesChangeNothing) {
  EditorFixture f;
  // Looking up a missing name with [] on a Qt map inserts an empty entry, so the list of ids is
  // compared after each edit as well as the triggers.
  const QStringList ids = f.editor.shortcuts.items.keys();
  const QStringList before = f.triggers("OpenFile");
  ASSERT_FALSE(before.isEmpty());
  const KMO_UserEvent key(QStringLiteral("Key:Ctrl+Alt+Shift+F23"));
  // The count is also the first index past the end. With the single default trigger it is 1, so -1
  // and 1 are outside and only 0 is valid.
  const int held = before.size();
  const struct {
    const char* what;
    std::function<void(KMO_ShortcutsEditor&)> edit;
  } cases[] = {
      {"remove from unknown", [](KMO_ShortcutsEditor& e) { e.removeKey("NoSuchAction", -1, -1, 0); }},
      {"replace in unknown", [&](KMO_ShortcutsEditor& e) { e.replaceKey("NoSuchAction", -1, -1, 0, key); }},
      {"prepend to unknown", [&](KMO_ShortcutsEditor& e) { e.prependKey("NoSuchAction", -1, -1, key); }},
      {"remove before first", [](KMO_ShortcutsEditor& e) { e.removeKey("OpenFile", -1, -1, -1); }},
      {"remove past last", [&](KMO_ShortcutsEditor& e) { e.removeKey("OpenFile", -1, -1, held); }},
      {"replace before first", [&](KMO_ShortcutsEditor& e) { e.replaceKey("OpenFile", -1, -1, -1, key); }},
      {"replace past last", [&](KMO_ShortcutsEditor& e) { e.replaceKey("OpenFile", -1, -1, held, key); }},
  };
  // The cases share one editor, so a change left behind by one of them also fails the cases after
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.edit(f.editor);
    EXPECT_EQ(f.editor.shortcuts.items.keys(), ids);
    EXPECT_EQ(f.triggers("OpenFile"), before);
    EXPECT_TRUE(f.questions.isEmpty());
  }
  // The last place is inside the list: removing it works.
  f.editor.removeKey("OpenFile", -1, -1, held - 1);
  EXPECT_EQ(f.triggers("OpenFile"), before.mid(0, held - 1));
}
