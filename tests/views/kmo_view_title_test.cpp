/*
 * Drives the title bar widget of a view window as a user would, clicking its buttons and reading
 * back signals, texts, visibility, styles and geometry. Tests build their bars through two small
 * fixtures, one for the main window's bar and one for a secondary window's, and look straight at
 * the bar's child widgets and preset. Clicks go through QTest and results are caught by
 * QSignalSpy, so a button has to be enabled before a click on it can count. The selective copy
 * dialog runs an event loop inside the click that opens it, so the tests that use it queue their
 * actions on a zero timer first. The style tests hand in font metrics and named style sheets, then
 * compare rendered icon pictures rather than resource names.
 */
#include "views/kmo_view_title.h"

#include <QCursor>
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app/base/kmo_fontinfo.h"
#include "views/kmo_copy_settings_mask_dialog.h"

namespace {

// Holds a bar set up for a secondary window. The index counts from 0 and comes back as the first
// argument of the bar's signals, while the label shows it counted from 1: index 0 reads "#1".
struct SecondaryBar {
  explicit SecondaryBar(int index = 1, unsigned order = 0) : bar(index, nullptr) {
    bar.setupSecondaryButtons(order);
    // Qt reports a child as invisible while its parent is hidden, so the isVisible() checks on the
    // buttons and labels mean something only once the bar itself is shown.
    bar.show();
  }
  KMO_ViewTitle bar;
};

// Holds a bar set up for the main window. Its index is -1, outside the 0-based range that numbers
// the secondary windows.
struct PrimaryBar {
  explicit PrimaryBar(unsigned order = 0) : bar(-1, nullptr) {
    bar.setupPrimaryButtons(order);
    bar.show();
  }
  KMO_ViewTitle bar;
};

}  // namespace

TEST(ViewTitle, ArrowsPointTowardsTheOtherWindowForBothOrders) {
  const struct {
    unsigned order;
    const char* copy[3];
    const char* copyNext[3];
    const char* copyBack;
    const char* copySettings;
  } cases[] = {
      {0, {"\u21921", "\u21922", "\u21923"}, {"\u21D21", "\u21D22", "\u21D23"}, " \u2190 ", " \u21B0 "},
      {1, {"1\u2190", "2\u2190", "3\u2190"}, {"1\u21D0", "2\u21D0", "3\u21D0"}, " \u2192 ", " \u21B1 "},
      {3, {"1\u2190", "2\u2190", "3\u2190"}, {"1\u21D0", "2\u21D0", "3\u21D0"}, " \u2192 ", " \u21B1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    PrimaryBar primary(c.order);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(primary.bar.copyButtons[i]->text(), QString::fromUtf8(c.copy[i]));
      EXPECT_EQ(primary.bar.copyNextButtons[i]->text(), QString::fromUtf8(c.copyNext[i]));
    }
    // Tool tips count windows from 1 like the button texts, so the button at index 1 names window
    // 2.
    EXPECT_EQ(primary.bar.copyButtons[1]->toolTip(), "Copy to secondary window 2");
    SecondaryBar secondary(0, c.order);
    EXPECT_EQ(secondary.bar.copyBackButton->text(), QString::fromUtf8(c.copyBack));
    EXPECT_EQ(secondary.bar.copySettingsButton->text(), QString::fromUtf8(c.copySettings));
    EXPECT_EQ(secondary.bar.swapButton->text(), QString::fromUtf8(" \u21C4 "));
    EXPECT_EQ(secondary.bar.windowNumberLabel->text(), "#1");
  }
}

// Every glyph on the title bars' buttons is one the interface font has, so
// none shows as an empty box.
TEST(ViewTitle, ButtonGlyphsAreInTheInterfaceFont) {
  const QFontMetrics metrics(kmo_interface_font(12));
  for (unsigned order : {0u, 1u}) {
    SCOPED_TRACE(order);
    PrimaryBar primary(order);
    SecondaryBar secondary(0, order);
    // findChildren() searches the whole widget tree, so buttons nested in an inner box are covered
    // as well as direct children. Spaces are let through because they draw nothing.
    for (const QPushButton* button :
         primary.bar.findChildren<QPushButton*>() + secondary.bar.findChildren<QPushButton*>())
      for (const QChar c : button->text())
        EXPECT_TRUE(c.isSpace() || metrics.inFont(c))
            << "U+" << QString::number(c.unicode(), 16).toStdString();
  }
}

// The argument is the number of secondary windows shown, and buttons below that index are the
// visible ones. With a count of 2, the buttons at 0 and 1 show and the one at 2 is hidden. The
// loop starts at 0 to cover the case where no button is left.
TEST(ViewTitle, PrimaryCopyButtonsShowForTheShownWindows) {
  PrimaryBar primary;
  for (int count = 0; count <= 3; ++count) {
    SCOPED_TRACE(count);
    primary.bar.setPrimaryMultiwindowButtons(count);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(primary.bar.copyButtons[i]->isVisible(), i < count);
      EXPECT_EQ(primary.bar.copyNextButtons[i]->isVisible(), i < count);
      EXPECT_EQ(primary.bar.copyNextButtons[i]->isEnabled(), i < count);
    }
  }
}

// Both rows of buttons share one signal: the first argument is the 0-based target window, the
// second is false for a copy button and true for a copy-next button. The third copy button
// therefore sends {2, false}, and the first copy-next button {0, true}.
TEST(ViewTitle, PrimaryCopyButtonsSignalTheTargetWindow) {
  PrimaryBar primary;
  // Shows and enables all three pairs first, since a disabled button swallows a click without a
  // signal.
  primary.bar.setPrimaryMultiwindowButtons(3);
  QSignalSpy spy(&primary.bar, &KMO_ViewTitle::copyButtonClicked);
  QTest::mouseClick(primary.bar.copyButtons[2], Qt::LeftButton);
  QTest::mouseClick(primary.bar.copyNextButtons[0], Qt::LeftButton);
  ASSERT_EQ(spy.size(), 2);
  EXPECT_EQ(spy[0], (QList<QVariant>{2, false}));
  EXPECT_EQ(spy[1], (QList<QVariant>{0, true}));
}

// Setting the lock from code must stay silent, so that a caller who sets it is not told of its own
// change; only the click is reported. The zoom buttons follow the lock either way.
TEST(ViewTitle, SetLockedEmitsNothingAndTheUsersClickDoes) {
  SecondaryBar s(2);
  QSignalSpy spy(&s.bar, &KMO_ViewTitle::lockButtonChanged);
  s.bar.setLocked(true);
  EXPECT_TRUE(s.bar.lockButton->isChecked());
  EXPECT_EQ(spy.size(), 0);
  for (QPushButton* b : {s.bar.plusButton, s.bar.minusButton, s.bar.zoomButton}) EXPECT_FALSE(b->isEnabled());

  // The button is already checked by setLocked(true), so this click releases it and the signal
  // carries false as the new state.
  QTest::mouseClick(s.bar.lockButton, Qt::LeftButton);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy[0], (QList<QVariant>{2, false}));
  for (QPushButton* b : {s.bar.plusButton, s.bar.minusButton, s.bar.zoomButton}) EXPECT_TRUE(b->isEnabled());
}

// The modifier held at the click decides the mask that is sent: 255 for a plain click, 2 with
// Shift. The plain click is repeated after the Shift one to show that the narrower mask does not
// stick.
TEST(ViewTitle, CopySettingsClickGivesAllShiftGivesWhiteBalance) {
  const struct {
    Qt::KeyboardModifiers modifiers;
    unsigned mask;
  } cases[] = {{Qt::NoModifier, 255}, {Qt::ShiftModifier, 2}, {Qt::NoModifier, 255}};
  SecondaryBar s(1);
  // A new bar has this button disabled until a preset matches the camera, so it is enabled by hand
  // to let the clicks through.
  s.bar.copySettingsButton->setEnabled(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    // A fresh spy for each case starts at zero, so the size check counts the current click alone.
    QSignalSpy spy(&s.bar, &KMO_ViewTitle::copySettingsClicked);
    QTest::mouseClick(s.bar.copySettingsButton, Qt::LeftButton, c.modifiers);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0], (QList<QVariant>{1, c.mask}));
  }
}

TEST(ViewTitle, AltClickRunsTheDialogItsCancelSendsNothingAndKeepsTheBoxes) {
  SecondaryBar s(0);
  s.bar.copySettingsButton->setEnabled(true);
  // The dialog is made at its first use.
  EXPECT_EQ(s.bar.maskDialog, nullptr);
  KMO_CopySettingsMaskDialog* dialog = s.bar.copySettingsMaskDialog();
  ASSERT_NE(dialog, nullptr);
  // A second call returns the same dialog. The boxes a user has set live in it, so making another
  // would lose them.
  EXPECT_EQ(s.bar.copySettingsMaskDialog(), dialog);
  EXPECT_FALSE(dialog->isVisible());
  QSignalSpy spy(&s.bar, &KMO_ViewTitle::copySettingsClicked);

  // Queued before the click because the Alt-click does not return until the dialog is closed. The
  // timer fires inside the dialog's own event loop, and without it the test would hang there.
  QTimer::singleShot(0, dialog, [dialog] {
    dialog->boxes[0]->setChecked(false);
    dialog->boxes[2]->setChecked(false);
    dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
  });
  QTest::mouseClick(s.bar.copySettingsButton, Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(spy.size(), 0);
  // Unchecking the first and third boxes leaves a mask of 2. Cancel stops the signal but does not
  // put the boxes back.
  EXPECT_EQ(dialog->bmask(), 2u);

  // The dialog opens where the pointer is.
  QCursor::setPos(QPoint(123, 45));
  // Starts at a position the dialog is not expected to take, so the comparison at the end fails if
  // the position was never read.
  QPoint shownAt(-1, -1);
  // Touches no box before pressing Ok, so the mask of 2 sent below can only come from the choice
  // made in the cancelled run. The position is read while the dialog is still open.
  QTimer::singleShot(0, dialog, [dialog, &shownAt] {
    shownAt = dialog->pos();
    dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
  });
  QTest::mouseClick(s.bar.copySettingsButton, Qt::LeftButton, Qt::AltModifier);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy[0], (QList<QVariant>{0, 2u}));
  // Compares with the pointer's position as read back instead of the literal (123, 45), since a
  // platform may not place the pointer exactly where it was asked to.
  EXPECT_EQ(shownAt, QCursor::pos());
}

// A dialog made after the bar was styled takes the bar's last dialog style,
// as one made before would; a primary bar, without the button, makes none.
TEST(ViewTitle, TheDialogMadeAtFirstUseTakesTheBarsLastStyle) {
  SecondaryBar s(0);
  kmo_fontinfo_t fonts;
  fonts.bottomBarFontSize = 17;
  const QHash<QString, QString> dialogStyles{{QStringLiteral("IPTCDialogdialogStyle"),
                                              QStringLiteral("QDialog { font-size: %1px; border: %2px; }")}};
  s.bar.applyStyle({}, dialogStyles, fonts);
  // Styling the bar must not create the dialog as a side effect; otherwise the lines below would
  // no longer test a dialog made late.
  ASSERT_EQ(s.bar.maskDialog, nullptr);
  KMO_CopySettingsMaskDialog* late = s.bar.copySettingsMaskDialog();
  ASSERT_NE(late, nullptr);
  // Serves as the reference: a dialog of its own that gets the same styles and font size directly,
  // without going through a bar.
  KMO_CopySettingsMaskDialog early(nullptr);
  early.applyStyle(dialogStyles, 17);
  EXPECT_EQ(late->styleSheet(), early.styleSheet());
  // The corner radius follows the bottom bar's font size, 17 here and 23 after the second style.
  EXPECT_EQ(late->cornerRadius, 17);
  EXPECT_EQ(late->vlayout->spacing(), early.vlayout->spacing());

  // A dialog made already takes a style that arrives later.
  fonts.bottomBarFontSize = 23;
  s.bar.applyStyle({}, dialogStyles, fonts);
  early.applyStyle(dialogStyles, 23);
  EXPECT_EQ(s.bar.copySettingsMaskDialog(), late);
  EXPECT_EQ(late->styleSheet(), early.styleSheet());
  EXPECT_EQ(late->cornerRadius, 23);

  PrimaryBar primary;
  EXPECT_EQ(primary.bar.copySettingsMaskDialog(), nullptr);
}

TEST(ViewTitle, HidingTheBarClosesItsOpenDialogAsCancelled) {
  SecondaryBar s(0);
  s.bar.copySettingsButton->setEnabled(true);
  QSignalSpy spy(&s.bar, &KMO_ViewTitle::copySettingsClicked);
  // Runs inside the dialog's event loop, as the click below blocks until the dialog ends. That the
  // click returns at all shows that hiding the bar ended that loop.
  QTimer::singleShot(0, &s.bar, [&s] { s.bar.hide(); });
  QTest::mouseClick(s.bar.copySettingsButton, Qt::LeftButton, Qt::AltModifier);
  // The Alt-click has created the dialog by now, so the pointer can be used here although it
  // starts out null.
  EXPECT_FALSE(s.bar.maskDialog->isVisible());
  EXPECT_EQ(spy.size(), 0);
}

// A secondary window's bar before any file reaches it: nothing to copy,
// swap, copy settings from or clear, and no file name or type shown.
TEST(ViewTitle, ANewSecondaryBarOffersNoFileCommands) {
  SecondaryBar s(2);
  for (QPushButton* b : {s.bar.copyBackButton, s.bar.swapButton, s.bar.copySettingsButton, s.bar.clearButton})
    EXPECT_FALSE(b->isEnabled()) << b->toolTip().toStdString();
  EXPECT_FALSE(s.bar.clearButton->isVisible());
  EXPECT_FALSE(s.bar.fileTypeLabel->isVisible());
  EXPECT_TRUE(s.bar.fileNameLabel->text().isEmpty());
  // The full path is kept as a dynamic property on the label, apart from the visible text. An
  // unset property also reads as an empty string.
  EXPECT_TRUE(s.bar.fileNameLabel->property("_fullpath").toString().isEmpty());
  EXPECT_TRUE(s.bar.lockButton->isCheckable());
  EXPECT_FALSE(s.bar.lockButton->isChecked());
}

TEST(ViewTitle, FileIdentityEnablesTheFileButtonsAndClearingForgetsIt) {
  SecondaryBar s(1);
  QLabel* name = s.bar.fileNameLabel;
  // From this one call the label gets three properties: the path as given, the name after the last
  // slash and the bar's index. Only the short name is displayed.
  s.bar.setFilename2("/photos/day/IMG_0001.CR3", "R", 0);
  EXPECT_EQ(name->property("_fullpath").toString(), "/photos/day/IMG_0001.CR3");
  EXPECT_EQ(name->property("_filename").toString(), "IMG_0001.CR3");
  EXPECT_EQ(name->property("_index").toInt(), 1);
  EXPECT_EQ(name->text(), "IMG_0001.CR3");
  EXPECT_EQ(s.bar.fileTypeLabel->text(), "R");
  EXPECT_TRUE(s.bar.fileTypeLabel->isVisible());
  // The copy settings button is left out of this list because a file name alone does not enable
  // it; it also needs a preset and a matching camera.
  for (QPushButton* b : {s.bar.copyBackButton, s.bar.swapButton, s.bar.clearButton}) EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(s.bar.clearButton->isVisible());

  QSignalSpy back(&s.bar, &KMO_ViewTitle::copyBackButtonClicked);
  QTest::mouseClick(s.bar.copyBackButton, Qt::LeftButton);
  ASSERT_EQ(back.size(), 1);
  // Copying back sends the full path, not the short name on the label, together with the window's
  // index.
  EXPECT_EQ(back[0], (QList<QVariant>{1, QString("/photos/day/IMG_0001.CR3")}));

  // Builds a preset and its tip, then offers a current file of the same make, so that the button
  // is enabled with a tip. The two ASSERT lines confirm this starting point, without which the
  // checks after clearFile() would pass for nothing.
  s.bar.preset.flags = raw_processing_preset_t::VALID;
  s.bar.preset.make = "maker";
  s.bar.makePresetTip();
  raw_processing_preset_t sameCamera;
  sameCamera.make = "maker";
  s.bar.updatePresetButton(true, sameCamera);
  ASSERT_TRUE(s.bar.copySettingsButton->isEnabled());
  ASSERT_FALSE(s.bar.copySettingsButton->toolTip().isEmpty());
  s.bar.clearFile();
  EXPECT_TRUE(s.bar.copySettingsButton->toolTip().isEmpty());
  EXPECT_TRUE(name->property("_fullpath").toString().isEmpty());
  // With an index of 1, a 0 here proves the property was reset. For a bar of index 0 the same
  // check could not tell the two states apart.
  EXPECT_EQ(name->property("_index").toInt(), 0);
  EXPECT_FALSE(s.bar.fileTypeLabel->isVisible());
  for (QPushButton* b : {s.bar.copyBackButton, s.bar.swapButton, s.bar.clearButton, s.bar.copySettingsButton})
    EXPECT_FALSE(b->isEnabled());
  EXPECT_FALSE(s.bar.clearButton->isVisible());
  EXPECT_EQ(s.bar.preset.flags, 0u);
  // The cleared bar offers no tip of the file it showed, also when the
  // button is enabled again for a file without a camera.
  s.bar.updatePresetButton(true, raw_processing_preset_t());
  // updatePresetButton() puts the stored presetTip on an enabled button, so an empty tip here
  // means that clearFile() emptied the stored text too, not just the button's tool tip.
  EXPECT_TRUE(s.bar.copySettingsButton->toolTip().isEmpty());
}

TEST(ViewTitle, PresetTipListsTheSettingsThePresetHolds) {
  SecondaryBar s(0);
  // Without the VALID flag no tip is built, whatever else the preset holds.
  s.bar.makePresetTip();
  EXPECT_TRUE(s.bar.presetTip.isEmpty());

  s.bar.preset.flags = raw_processing_preset_t::VALID;
  // The exposure is written with its sign and unit, giving "Exposure: -1.5EV". Contrast and WB
  // have no line yet because their names are still empty.
  s.bar.preset.exposure = -1.5f;
  s.bar.makePresetTip();
  EXPECT_EQ(s.bar.presetTip,
            "Copy RAW settings to main window<br/>Preset settings:<br/>Exposure: -1.5EV<br/>"
            "Use Alt-Click to selective apply<br/>Use Shift-Click to apply WB only");
  s.bar.preset.curveName = "Med";
  s.bar.preset.wbName = "As Shot";
  s.bar.makePresetTip();
  // The seven parts are the two heading lines, Exposure, Contrast, WB and the two hints on Alt and
  // Shift. The tip is rebuilt on each call and not appended to, or the count would be higher.
  EXPECT_EQ(s.bar.presetTip.split("<br/>").size(), 7);
  EXPECT_TRUE(s.bar.presetTip.contains("<br/>Contrast: Med<br/>WB: As Shot<br/>"));
}

TEST(ViewTitle, CopySettingsNeedTheSameCamera) {
  SecondaryBar s(0);
  s.bar.preset.flags = raw_processing_preset_t::VALID;
  s.bar.preset.make = "maker";
  s.bar.preset.model = "one";
  s.bar.makePresetTip();
  raw_processing_preset_t current;
  current.make = "maker";
  current.model = "one";
  // Make and model both match, so the button is enabled and shows the preset's own tip.
  s.bar.updatePresetButton(true, current);
  EXPECT_TRUE(s.bar.copySettingsButton->isEnabled());
  EXPECT_EQ(s.bar.copySettingsButton->toolTip(), s.bar.presetTip);

  // A different model is enough to disable the button even though the make still matches. The tool
  // tip then gives the reason in place of the preset.
  current.model = "two";
  s.bar.updatePresetButton(true, current);
  EXPECT_FALSE(s.bar.copySettingsButton->isEnabled());
  EXPECT_EQ(s.bar.copySettingsButton->toolTip(), "Copy settings disabled: different camera or mode");
}

// The bar's style gives its icon buttons the pictures of the background's
// tone (gray on dark, white on middle tones, the plain ones on light), drawn
// from the program's own resources, and sizes the bar and its buttons by
// the panels' font.
TEST(ViewTitle, TheStyleDrawsTheTonesIconsAndSizesTheBar) {
  kmo_fontinfo_t fonts;
  // The bar is twice the line height: 13 gives the 26 expected below, as both its actual and its
  // minimum height.
  fonts.sideBarLineHeight = 13;
  const QHash<QString, QString> styles = {{"multiWindowTitleBarStyle", "QWidget { color: #123456; }"},
                                          {"multiWindowWhiteButtonStyle", "QPushButton { color: white; }"},
                                          {"multiWindowWhiteIconStyle", "QPushButton { border: 1px; }"},
                                          {"multiWindowWhiteIconStyleSameBG", "QPushButton { border: 2px; }"},
                                          {"multiWindowWhiteBlackButtonStyle", "QPushButton { color: black; }"}};
  QMap<int, QImage> lockImages;
  for (const int tone : {10, 60, 200}) {
    SCOPED_TRACE(tone);
    fonts.backgroundTone = tone;
    PrimaryBar primary;
    SecondaryBar secondary;
    for (KMO_ViewTitle* bar : {&primary.bar, &secondary.bar}) {
      bar->applyStyle(styles, {}, fonts);
      EXPECT_EQ(bar->styleSheet(), styles.value("multiWindowTitleBarStyle"));
      EXPECT_EQ(bar->height(), 26);
      EXPECT_EQ(bar->minimumHeight(), 26);
    }
    // Takes the lock from whichever bar has one, so the test does not depend on which kind of bar
    // owns the button.
    KMO_ViewTitle* withLock = primary.bar.lockButton ? &primary.bar : &secondary.bar;
    ASSERT_NE(withLock->lockButton, nullptr);
    const QIcon lock = withLock->lockButton->icon();
    // One icon carries both lock pictures, Off for open and On for closed, so the button changes
    // its picture by its checked state alone.
    const QImage open = lock.pixmap(24, QIcon::Normal, QIcon::Off).toImage();
    const QImage closed = lock.pixmap(24, QIcon::Normal, QIcon::On).toImage();
    ASSERT_FALSE(open.isNull()) << "the icon's picture is in the resources";
    ASSERT_FALSE(closed.isNull());
    EXPECT_NE(open, closed);
    EXPECT_EQ(withLock->lockButton->styleSheet(), styles.value("multiWindowWhiteIconStyle"));
    // Button widths are the width of a sample text in the side bar's font: "WWW" for the lock,
    // "WW" for minus and plus, "WWWWI" for the zoom text. They grow with the font instead of being
    // fixed pixel counts.
    EXPECT_EQ(withLock->lockButton->width(), fonts.sideBarMetrics.horizontalAdvance("WWW"));
    lockImages.insert(tone, open);
    for (KMO_ViewTitle* bar : {&primary.bar, &secondary.bar}) {
      for (QPushButton* zoom : {bar->minusButton, bar->plusButton}) {
        // The same loop runs over both kinds of bar, and a button pointer may be null on one that
        // does not have it.
        if (!zoom) continue;
        const QImage normal = zoom->icon().pixmap(24, QIcon::Normal).toImage();
        const QImage disabled = zoom->icon().pixmap(24, QIcon::Disabled).toImage();
        EXPECT_FALSE(normal.isNull());
        EXPECT_FALSE(disabled.isNull());
        EXPECT_NE(normal, disabled);
        EXPECT_EQ(zoom->styleSheet(), styles.value("multiWindowWhiteIconStyleSameBG"));
        EXPECT_EQ(zoom->width(), fonts.sideBarMetrics.horizontalAdvance("WW"));
      }
      for (QPushButton* button : {bar->copyBackButton, bar->swapButton, bar->copySettingsButton, bar->clearButton,
                                  bar->copyButtons[0], bar->copyNextButtons[2]})
        if (button) EXPECT_EQ(button->styleSheet(), styles.value("multiWindowWhiteButtonStyle"));
      if (bar->zoomButton) {
        EXPECT_EQ(bar->zoomButton->styleSheet(), styles.value("multiWindowWhiteBlackButtonStyle"));
        EXPECT_EQ(bar->zoomButton->width(), fonts.sideBarMetrics.horizontalAdvance("WWWWI"));
      }
    }
  }
  // All three pairs are compared, because two neighbouring differences would still allow the first
  // and last tones to share a picture.
  EXPECT_NE(lockImages.value(10), lockImages.value(60));
  EXPECT_NE(lockImages.value(60), lockImages.value(200));
  EXPECT_NE(lockImages.value(10), lockImages.value(200));
}

// The tones at the edges of the three icon families: up to 19 the dark
// background's, from 20 to 116 the middle tones', from 117 the light
// background's, for the lock and the zoom buttons' normal and disabled
// pictures alike. The file type and zoom box take their style and width.
TEST(ViewTitle, EachToneEdgeTakesTheIconsOfItsSide) {
  kmo_fontinfo_t fonts;
  fonts.sideBarLineHeight = 13;
  const QHash<QString, QString> styles = {{"multiWindowTitleBarFileTypeStyle", "QLabel { color: #654321; }"}};
  // The pictures of one tone: the lock open and closed, the minus button
  // normal and disabled.
  const auto pictures = [&](int tone) {
    // The lambda captures the fonts by reference, so each call leaves its tone set in them. The
    // bars are built anew for each call, and no icon can be left over from the tone before.
    fonts.backgroundTone = tone;
    PrimaryBar primary;
    SecondaryBar secondary;
    primary.bar.applyStyle(styles, {}, fonts);
    secondary.bar.applyStyle(styles, {}, fonts);
    for (KMO_ViewTitle* bar : {&primary.bar, &secondary.bar}) {
      if (bar->fileTypeLabel) EXPECT_EQ(bar->fileTypeLabel->styleSheet(), styles.value("multiWindowTitleBarFileTypeStyle"));
      if (bar->zoomBox) EXPECT_EQ(bar->zoomBox->width(), fonts.sideBarMetrics.horizontalAdvance("WWWWWWWWW"));
    }
    KMO_ViewTitle* withLock = primary.bar.lockButton ? &primary.bar : &secondary.bar;
    KMO_ViewTitle* withZoom = secondary.bar.minusButton ? &secondary.bar : &primary.bar;
    // The order is fixed: lock open, lock closed, minus normal, minus disabled. A failure on
    // "picture 3" below thus means the disabled minus picture.
    QList<QImage> images;
    if (withLock->lockButton)
      for (const QIcon::State state : {QIcon::Off, QIcon::On})
        images << withLock->lockButton->icon().pixmap(24, QIcon::Normal, state).toImage();
    if (withZoom->minusButton)
      for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
        images << withZoom->minusButton->icon().pixmap(24, mode).toImage();
    // An ASSERT cannot be used here, since it returns without a value and this lambda returns a
    // list. The caller checks the size again before it indexes.
    EXPECT_EQ(images.size(), 4);
    return images;
  };
  // Tones 10, 60 and 200 lie well inside the three ranges and give the reference pictures that the
  // edge tones are measured against.
  const QList<QImage> dark = pictures(10), middle = pictures(60), light = pictures(200);
  ASSERT_NE(dark, middle);
  ASSERT_NE(middle, light);
  // Each boundary is tested from both sides: 19 must still match the dark set and 20 the middle
  // one, then 116 the middle set and 117 the light one.
  const std::pair<int, const QList<QImage>*> edges[] = {{19, &dark}, {20, &middle}, {116, &middle}, {117, &light}};
  for (const auto& [tone, expected] : edges) {
    SCOPED_TRACE(tone);
    const QList<QImage> seen = pictures(tone);
    ASSERT_EQ(seen.size(), expected->size());
    // Compares inside EXPECT_TRUE so that a failure reports the picture's number instead of trying
    // to print two images.
    for (int i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == (*expected)[i]) << "picture " << i;
  }
}

// The zoom box is a bare frame around its three buttons: minus, zoom and
// plus in one row inside it, the same gap between neighbours (one pixel of
// spacing at least), and the box draws no margin of its own.
TEST(ViewTitle, ZoomButtonsSitEvenlyInABareBox) {
  kmo_fontinfo_t fonts;
  fonts.sideBarLineHeight = 13;
  SecondaryBar secondary;
  secondary.bar.applyStyle({}, {}, fonts);
  KMO_ViewTitle& bar = secondary.bar;
  ASSERT_TRUE(bar.zoomBox && bar.minusButton && bar.zoomButton && bar.plusButton);
  // Layouts are normally worked out later, from the event loop. Activating this one now places the
  // buttons before their geometry is read.
  bar.zoomBox->layout()->activate();
  EXPECT_EQ(bar.zoomBox->margin(), 0);
  // Equal rectangles mean that no frame or margin takes space from the buttons.
  EXPECT_EQ(bar.zoomBox->contentsRect(), bar.zoomBox->rect());
  EXPECT_EQ(bar.zoomBox->layout()->spacing(), 1);
  EXPECT_EQ(bar.zoomBox->layout()->contentsMargins(), QMargins());
  const QRect minus = bar.minusButton->geometry(), zoom = bar.zoomButton->geometry(),
              plus = bar.plusButton->geometry();
  EXPECT_GE(minus.left(), 0);
  EXPECT_LE(plus.right(), bar.zoomBox->width() - 1);
  // QRect::right() is the last pixel inside the rectangle, so a spacing of 1 gives a difference of
  // 2. A button covering pixels 0 to 9 has its neighbour start at 11, and 11 - 9 is 2.
  EXPECT_GE(zoom.left() - minus.right(), 2);
  EXPECT_EQ(zoom.left() - minus.right(), plus.left() - zoom.right());
  // A click on a zoom button leaves the keyboard focus with the view.
  for (QPushButton* button : {bar.minusButton, bar.zoomButton, bar.plusButton})
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

// Each of a secondary bar's own buttons tells which window it belongs to,
// and the swap button the file that window shows; a click on one button
// sends its signal alone.
TEST(ViewTitle, EachSecondaryButtonSignalsItsWindow) {
  SecondaryBar s(2);
  // Swap and clear stay disabled until the bar has a file, so the name is set before any click.
  s.bar.setFilename2("/photos/a/B.NEF", "R", 0);
  QSignalSpy swap(&s.bar, &KMO_ViewTitle::swapButtonClicked);
  QSignalSpy clear(&s.bar, &KMO_ViewTitle::clearButtonClicked);
  QSignalSpy minus(&s.bar, &KMO_ViewTitle::minusButtonClicked);
  QSignalSpy plus(&s.bar, &KMO_ViewTitle::plusButtonClicked);
  QSignalSpy zoom(&s.bar, &KMO_ViewTitle::zoomStringClicked);
  QSignalSpy back(&s.bar, &KMO_ViewTitle::copyBackButtonClicked);
  const struct {
    QPushButton* button;
    QSignalSpy* spy;
  } cases[] = {{s.bar.swapButton, &swap},  {s.bar.clearButton, &clear}, {s.bar.minusButton, &minus},
               {s.bar.plusButton, &plus}, {s.bar.zoomButton, &zoom}};
  for (const auto& c : cases) {
    ASSERT_NE(c.button, nullptr);
    SCOPED_TRACE(c.button->toolTip().toStdString());
    // Empties all five spies before each click, so the counts that follow belong to this button
    // alone and a stray signal from any of the others shows up.
    for (const auto& other : cases) other.spy->clear();
    QTest::mouseClick(c.button, Qt::LeftButton);
    for (const auto& other : cases) EXPECT_EQ(other.spy->size(), other.spy == c.spy ? 1 : 0);
    ASSERT_EQ(c.spy->size(), 1);
    // The first argument is the window's index for all five signals. Swap also carries the full
    // path as its second argument, checked on the next line.
    EXPECT_EQ(c.spy->at(0).at(0).toInt(), 2);
    if (c.spy == &swap) EXPECT_EQ(swap.at(0).at(1).toString(), "/photos/a/B.NEF");
  }
  // This spy is not in the table and is never cleared, so its zero covers all five clicks
  // together.
  EXPECT_EQ(back.size(), 0);
  EXPECT_TRUE(s.bar.zoomButton->isCheckable());
}
