#include "panels/kmo_gi_xmp_window.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>

#include "panels/kmo_dblc_label.h"
#include "tests/panels/panel_test_fixture.h"
#include "tests/panels/style_changes.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_dump.h"

namespace {

TEST(GiXmpWindow, LabelColoursClampTheLabelNumber) {
  struct Case {
    int label;
    int row;
    const char* pill;
  } cases[] = {{-3, 0, "#808080"}, {0, 0, "#808080"}, {1, 1, "#A02020"}, {2, 2, "#B0B020"},
               {3, 3, "#30B030"},  {4, 4, "#20A0A0"}, {5, 5, "#A020A0"}, {9, 5, "#A020A0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const kmo_label_colors_t& row = KMO_GI_XMPWindow::getLabelColors(c.label);
    EXPECT_EQ(row.label, c.row);
    EXPECT_EQ(std::string(row.colors[3]), c.pill);
  }
  EXPECT_EQ(std::string(KMO_GI_XMPWindow::getLabelColors(1).colors[0]), "#804040");
  EXPECT_EQ(std::string(KMO_GI_XMPWindow::getLabelColors(1).name), "Select");
}

using GiXmpWindowTest = PanelTest;

// A panel made with one title and one description line shows both lines;
// made with none, it hides them.
TEST_F(GiXmpWindowTest, ThePanelShowsItsTextLinesAsMadeFromOneLineUp) {
  for (int lines : {0, 1, 2}) {
    SCOPED_TRACE(lines);
    KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, lines, lines, &window);
    EXPECT_EQ(xmp.titlHeight(), lines);
    EXPECT_EQ(xmp.descHeight(), lines);
    EXPECT_EQ(xmp.titleLine->isHidden(), lines == 0);
    EXPECT_EQ(xmp.descriptionLine->isHidden(), lines == 0);
  }
}

TEST_F(GiXmpWindowTest, XmpButtonsReportTheUsersChoice) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  QSignalSpy ratings(&xmp, &KMO_GI_XMPWindow::ratingChanged);
  QSignalSpy labels(&xmp, &KMO_GI_XMPWindow::labelChanged);
  xmp.setRating(3, false);
  EXPECT_EQ(xmp.getRating(), 3);
  xmp.ratingButtons[0]->click();  // reject
  EXPECT_EQ(xmp.getRating(), -1);
  xmp.labelButtons[2]->click();
  EXPECT_EQ(xmp.getLabel(), 2);
  ASSERT_EQ(ratings.count(), 1);
  EXPECT_EQ(ratings.at(0).at(0).toInt(), -1);
  ASSERT_EQ(labels.count(), 1);
  EXPECT_EQ(labels.at(0).at(0).toInt(), 2);

  xmp.setToolTipsAndRatingButton(false, false, {});  // the reject button goes: the rating clears
  EXPECT_EQ(xmp.getRating(), 0);
  EXPECT_EQ(ratings.last().at(0).toInt(), 0);

  // The five label buttons take the first five names as their tips; the
  // clear button keeps its own, and a name past the fifth has no button.
  const QString clearTip = xmp.labelButtons[0]->toolTip();
  xmp.setToolTipsAndRatingButton(true, false, {"Red", "Yellow", "Green", "Blue", "Purple", "Extra", "More"});
  ASSERT_EQ(xmp.labelButtons.size(), 6);
  EXPECT_EQ(xmp.labelButtons[0]->toolTip(), clearTip);
  EXPECT_EQ(xmp.labelButtons[1]->toolTip(), "Set label to: Red");
  EXPECT_EQ(xmp.labelButtons[5]->toolTip(), "Set label to: Purple");
  xmp.setToolTipsAndRatingButton(true, false, {"Only"});
  EXPECT_EQ(xmp.labelButtons[1]->toolTip(), "Set label to: Only");
  EXPECT_EQ(xmp.labelButtons[2]->toolTip(), "Set label to: Yellow") << "a button without a name keeps its tip";

  xmp.restoreMoveAfter(true, 1);
  EXPECT_TRUE(xmp.moveAfterActions[2]->isChecked());
  xmp.restoreMoveAfter(false, 1);
  EXPECT_TRUE(xmp.moveAfterActions[0]->isChecked());
  EXPECT_FALSE(xmp.moveAfterActions[2]->isChecked());

  xmp.setTitleLines(7);
  EXPECT_EQ(xmp.titlHeight(), 3);
  xmp.setDescriptionLines(0);
  EXPECT_EQ(xmp.descHeight(), 0);
  EXPECT_TRUE(xmp.descriptionLine->isHidden());
}

TEST_F(GiXmpWindowTest, ShownValuesAreCachedUntilThePanelIsCleared) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  xmp.setRating(3, false);
  xmp.ratingButtons[5]->setChecked(true);  // changed behind the cache's back
  xmp.setRating(3, false);
  EXPECT_EQ(xmp.getRating(), 4);
  xmp.enableDisable(false, true);
  EXPECT_EQ(xmp.getRating(), 0);
  EXPECT_FALSE(xmp.labelButtons[3]->isEnabled());
  xmp.enableDisable(true, false);
  xmp.setRating(3, false);
  EXPECT_EQ(xmp.getRating(), 3);
  xmp.setRating(-1, true);
  EXPECT_EQ(xmp.getRating(), -1);

  // A click on the checked label reports it before the buttons change.
  xmp.setLabel(2, false);
  int labelWhenSignalled = -10;
  QObject::connect(&xmp, &KMO_GI_XMPWindow::labelChanged, [&](int) { labelWhenSignalled = xmp.shownLabel; });
  xmp.labelButtons[2]->click();
  EXPECT_EQ(labelWhenSignalled, 2);
  EXPECT_EQ(xmp.getLabel(), 2);
}

// Turning the buttons off and on, with and without clearing: which are
// enabled, which keep their marks, and whether the lines offer editing.
TEST_F(GiXmpWindowTest, EnablingAndDisablingSetsEveryButton) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  const struct {
    bool enable, clear;
    bool starsKept;  // the three stars and the label stay checked
    int shown;       // the rating the panel remembers as shown
  } cases[] = {{false, false, true, 3}, {true, false, true, 3}, {false, true, false, -10}, {true, true, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enable " << c.enable << " clear " << c.clear);
    xmp.enableDisable(true, false);
    xmp.setRating(3, true);
    xmp.setLabel(2, true);
    xmp.labelButtons[0]->setChecked(true);
    xmp.enableDisable(c.enable, c.clear);
    for (int i = 0; i < xmp.ratingButtons.size(); ++i) EXPECT_EQ(xmp.ratingButtons[i]->isEnabled(), c.enable) << i;
    for (int j = 0; j < xmp.labelButtons.size(); ++j) EXPECT_EQ(xmp.labelButtons[j]->isEnabled(), c.enable) << j;
    for (int stars = 1; stars <= 5; ++stars)
      EXPECT_EQ(xmp.ratingButtons[stars + 1]->isChecked(), c.starsKept && stars <= 3) << stars;
    EXPECT_EQ(xmp.labelButtons[2]->isChecked(), c.starsKept);
    EXPECT_FALSE(xmp.labelButtons[0]->isChecked()) << "the clear button never stays checked";
    EXPECT_EQ(xmp.shownRating, c.shown);
    EXPECT_EQ(xmp.titleLine->toolTip().contains(QLatin1String("Double-click to edit")), c.enable);
    EXPECT_EQ(xmp.descriptionLine->toolTip().contains(QLatin1String("Double-click to edit")), c.enable);
    EXPECT_TRUE(xmp.titleLine->toolTip().startsWith(QLatin1String("XMP/IPTC Title")));
    EXPECT_TRUE(xmp.descriptionLine->toolTip().startsWith(QLatin1String("XMP/IPTC Description")));
  }
}

// The panel's options as built: what to do after a rating or label, and
// the title and description line counts, each an exclusive choice.
TEST_F(GiXmpWindowTest, TheOptionsMenuHoldsEveryChoice) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  const std::string menu = kmo::test::menuText(xmp.optionsMenu);
  const std::string tail = R"(Move to next file after
    Do not move [ ] excl
    Rating is set [ ] excl
    Label is set [ ] excl
    Rating or Label is set [ ] excl
Show Title
  Do not show [ ] excl
  Show 1 line [x] excl
  Show 2 lines [ ] excl
  Show 3 lines [ ] excl
Show Description
  Do not show [ ] excl
  Show 1 line [ ] excl
  Show 2 lines [ ] excl
  Show 3 lines [x] excl)";
  ASSERT_GE(menu.size(), tail.size());
  EXPECT_EQ(menu.substr(menu.size() - tail.size()), tail) << menu;
}

TEST_F(GiXmpWindowTest, BatchModeMarksWhatTheCheckedFilesShare) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  struct row_t {
    int flags;
    int rating;
    int label;
    int rejectMode;
    int label3Mode;
  };
  const row_t rows[] = {{SSS_RATING | SSS_LABEL, 2, 3, 1, 2}, {SSS_RATING, -1, 0, 2, 1}, {0, -2, -1, 1, 1}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.flags * 10 + r.rating);
    selectionStatsSame same;
    same.flags = r.flags;
    same.rating = r.rating;
    same.label = r.label;
    xmp.setBatchMode(true, 4, false, same);
    EXPECT_EQ(xmp.ratingButtons[0]->property("bmode").toInt(), r.rejectMode);
    EXPECT_EQ(xmp.ratingButtons[3]->property("bmode").toInt(), 1);
    EXPECT_EQ(xmp.labelButtons[3]->property("bmode").toInt(), r.label3Mode);
    EXPECT_EQ(xmp.titleLabel->text(), "XMP batch change: 4 files");
    EXPECT_TRUE(xmp.titleLine->text().contains("multiple values"));
    // The stars up to a shared rating are bold asterisks, the others plain.
    for (int stars = 1; stars <= 5; ++stars)
      EXPECT_EQ(xmp.ratingButtons[stars + 1]->icon().cacheKey(),
                ((r.flags & SSS_RATING) && stars <= r.rating ? xmp.boldAsteriskIcon : xmp.asteriskIcon).cacheKey())
          << stars;
  }
  selectionStatsSame conflict;
  xmp.setBatchMode(true, 2, true, conflict);
  EXPECT_TRUE(xmp.titleLine->text().isEmpty());
  EXPECT_FALSE(xmp.descriptionLine->isEnabled());
  EXPECT_EQ(xmp.titleLabel->text(), "XMP change disabled");

  xmp.setBatchMode(false, 0, false, conflict);
  for (int stars = 1; stars <= 5; ++stars)
    EXPECT_EQ(xmp.ratingButtons[stars + 1]->icon().cacheKey(), xmp.starIcon.cacheKey()) << stars;
  EXPECT_EQ(xmp.ratingButtons[0]->property("bmode").toInt(), 0);
  EXPECT_EQ(xmp.labelButtons[3]->property("bmode").toInt(), 0);
  EXPECT_EQ(xmp.titleLabel->text(), "XMP Metadata");
  xmp.titleText = "<b>bold</b> & more";
  xmp.updateLabels();
  EXPECT_TRUE(xmp.titleLine->text().contains("&lt;b&gt;bold&lt;/b&gt; &amp; more"));
}

TEST_F(GiXmpWindowTest, SizesFollowThePanelFont) {
  fonts.sideBarCharWidth = 10;
  fonts.sideBarLineHeight = 20;
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  EXPECT_EQ(xmp.ratingButtons[4]->size(), QSize(25, 25));
  EXPECT_EQ(xmp.labelButtons[1]->size(), QSize(25, 25));
  EXPECT_EQ(xmp.ratingButtons[4]->iconSize(), QSize(20, 20));
  EXPECT_EQ(xmp.buttonArea->height(), 74);
  EXPECT_EQ(xmp.mainWidget->height(), 200);  // 70 + title 47 + description 83
  EXPECT_EQ(xmp.titleLine->maximumHeight(), 30);
  xmp.setTitleLines(0);
  xmp.setDescriptionLines(0);
  EXPECT_EQ(xmp.mainWidget->height(), 74);
  EXPECT_EQ(xmp.titleLine->maximumHeight(), 30);

  EXPECT_EQ(labelButtonAlpha("#000000"), 210);
  EXPECT_EQ(labelButtonAlpha("#ffffff"), 252);
  EXPECT_EQ(labelButtonAlpha("no colour"), 210);
  EXPECT_EQ(xmp.getColorForLabel(1), QStringList({"#804040", "#E80000", "#D01010", "#A02020"}));
  EXPECT_EQ(xmp.getColorForLabel(-3).first(), "#808080");
}

// Styling the shown panel again with the same template polishes none of its
// buttons and lines again; a changed sheet reaches the buttons it names.
TEST_F(GiXmpWindowTest, RestylingAsShownLeavesTheItemsAlone) {
  style["st_xmpRatingButtonStyle"] = "QPushButton { border: none; }";
  style["XMPDockText"] = "QLabel { color: white; }";
  style["XMPDockWidget"] = "QWidget { background: black; }";
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  window.show();
  for (QWidget* widget : window.findChildren<QWidget*>()) widget->ensurePolished();

  StyleChanges changes(&window);
  xmp.setTemplate(style, fonts, 1);
  EXPECT_EQ(changes.total(), 0) << changes.names().toStdString();

  style["st_xmpRatingButtonStyle"] = "QPushButton { border: 1px solid red; }";
  xmp.setTemplate(style, fonts, 1);
  EXPECT_EQ(xmp.ratingButtons[2]->styleSheet(), style["st_xmpRatingButtonStyle"]);
  EXPECT_GT(changes.of(xmp.ratingButtons[2]), 0);
  EXPECT_EQ(changes.of(xmp.titleLine), 0);
  EXPECT_EQ(changes.of(xmp.labelButtons[1]), 0);
}


// The batch marks reach the buttons' look at once: a style that colours the
// buttons by their mark shows the shared rating's and label's marks, and the
// plain colour again once the batch ends.
TEST_F(GiXmpWindowTest, BatchMarksRestyleTheButtonsAtOnce) {
  style["st_xmpRatingButtonStyle"] =
      "QPushButton { color: #010101; } QPushButton[bmode=\"1\"] { color: #020202; } "
      "QPushButton[bmode=\"2\"] { color: #030303; }";
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  window.show();
  const auto colour = [](QPushButton* button) { return button->palette().color(QPalette::ButtonText).name(); };
  ASSERT_EQ(colour(xmp.ratingButtons[3]), "#010101");
  selectionStatsSame same;
  same.flags = SSS_RATING;
  same.rating = -1;
  xmp.setBatchMode(true, 3, false, same);
  EXPECT_EQ(colour(xmp.ratingButtons[3]), "#020202");
  EXPECT_EQ(colour(xmp.ratingButtons[0]), "#030303") << "every file rejected";
  xmp.setBatchMode(false, 1, false, same);
  EXPECT_EQ(colour(xmp.ratingButtons[3]), "#010101");
  EXPECT_EQ(colour(xmp.ratingButtons[0]), "#010101");
}

// The star and asterisk pictures follow the interface tone: each state of
// each icon (checked or not, enabled or not) is drawn from its own file.
TEST_F(GiXmpWindowTest, EachIconStateIsDrawnFromItsOwnPicture) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  const auto image = [](const QIcon& icon, QIcon::Mode mode, QIcon::State state) {
    return icon.pixmap(QSize(24, 24), mode, state).toImage();
  };
  const auto file = [](const char* path) { return QIcon(QString::fromLatin1(path)).pixmap(QSize(24, 24)).toImage(); };
  struct Expected {
    const QIcon* icon;
    const char* on;
    const char* onDisabled;
    const char* off;
    const char* offDisabled;
  };
  for (int tone : {200, 40, 119, 118}) {
    SCOPED_TRACE(tone);
    xmp.setTemplate(style, fonts, tone);
    const bool dark = tone >= 119;
    const Expected icons[] = {
        {&xmp.starIcon, dark ? ":/svg/star-fill-black.svg" : ":/svg/star-fill.svg",
         dark ? ":/svg/star-fill-ro-black.svg" : ":/svg/star-fill-ro.svg",
         dark ? ":/svg/star-contour.svg" : ":/svg/star-contour-white.svg",
         dark ? ":/svg/star-contour-disabled.svg" : ":/svg/star-contour-white-disabled.svg"},
        {&xmp.asteriskIcon, dark ? ":/svg/asterisk-black.svg" : ":/svg/asterisk-white.svg",
         dark ? ":/svg/asterisk-black-disabled.svg" : ":/svg/asterisk-white-disabled.svg",
         dark ? ":/svg/asterisk-black.svg" : ":/svg/asterisk-white.svg",
         dark ? ":/svg/asterisk-black-disabled.svg" : ":/svg/asterisk-white-disabled.svg"},
        {&xmp.boldAsteriskIcon, dark ? ":/svg/asterisk-bold-black.svg" : ":/svg/asterisk-bold-white.svg",
         dark ? ":/svg/asterisk-bold-black-disabled.svg" : ":/svg/asterisk-bold-white-disabled.svg",
         dark ? ":/svg/asterisk-bold-black.svg" : ":/svg/asterisk-bold-white.svg",
         dark ? ":/svg/asterisk-bold-black-disabled.svg" : ":/svg/asterisk-bold-white-disabled.svg"},
    };
    for (const Expected& e : icons) {
      SCOPED_TRACE(e.on);
      EXPECT_EQ(image(*e.icon, QIcon::Normal, QIcon::On), file(e.on));
      EXPECT_EQ(image(*e.icon, QIcon::Disabled, QIcon::On), file(e.onDisabled));
      EXPECT_EQ(image(*e.icon, QIcon::Normal, QIcon::Off), file(e.off));
      EXPECT_EQ(image(*e.icon, QIcon::Disabled, QIcon::Off), file(e.offDisabled));
    }
    // The star buttons wear the star icon.
    EXPECT_EQ(image(xmp.ratingButtons[4]->icon(), QIcon::Normal, QIcon::Off), file(icons[0].off));
  }
  // The pictures differ by state, so a state drawn from another file shows.
  EXPECT_NE(file(":/svg/star-fill.svg"), file(":/svg/star-contour-white.svg"));
  EXPECT_NE(file(":/svg/star-fill.svg"), file(":/svg/star-fill-ro.svg"));
  EXPECT_NE(file(":/svg/star-contour-white.svg"), file(":/svg/star-contour-white-disabled.svg"));
}

// A batch's shared values are logged when they change what the buttons
// show, not again for the same values.
TEST_F(GiXmpWindowTest, BatchValuesAreLoggedWhenTheyChange) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  LogCapture log;
  selectionStatsSame same;
  same.flags = SSS_RATING | SSS_LABEL;
  same.rating = 2;
  same.label = 3;
  xmp.setBatchMode(true, 4, false, same);
  EXPECT_EQ(LogCapture::count(QStringLiteral("XMP panel batch values: rating 2 label 3")), 1)
      << LogCapture::lines().join('\n').toStdString();
  xmp.setBatchMode(true, 4, false, same);
  EXPECT_EQ(LogCapture::count(QStringLiteral("XMP panel batch values")), 1) << "the same values again";
  same.flags = SSS_LABEL;
  xmp.setBatchMode(true, 4, false, same);
  EXPECT_EQ(LogCapture::count(QStringLiteral("XMP panel batch values: rating (several) label 3")), 1)
      << LogCapture::lines().join('\n').toStdString();
}

// Every rating and label button, clicked in an order that must undo what
// the one before showed: the value reported, read back and shown by the
// checked buttons (stars up to the rating, the reject button alone).
TEST_F(GiXmpWindowTest, EveryRatingAndLabelButtonReportsAndShowsItsValue) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  QSignalSpy ratings(&xmp, &KMO_GI_XMPWindow::ratingChanged);
  QSignalSpy labels(&xmp, &KMO_GI_XMPWindow::labelChanged);
  ASSERT_EQ(xmp.ratingButtons.size(), 7);
  ASSERT_EQ(xmp.labelButtons.size(), 6);
  // Button index -> rating: reject, clear, one to five stars.
  const int ratingOf[7] = {-1, 0, 1, 2, 3, 4, 5};
  for (int index : {4, 6, 2, 0, 5, 1, 3, 0, 6}) {
    SCOPED_TRACE(testing::Message() << "rating button " << index);
    const int rating = ratingOf[index];
    xmp.ratingButtons[index]->click();
    EXPECT_EQ(ratings.last().at(0).toInt(), rating);
    EXPECT_EQ(xmp.getRating(), rating);
    EXPECT_EQ(xmp.ratingButtons[0]->isChecked(), rating == -1);
    EXPECT_FALSE(xmp.ratingButtons[1]->isChecked());
    for (int stars = 1; stars <= 5; ++stars) {
      EXPECT_EQ(xmp.ratingButtons[stars + 1]->isChecked(), rating >= stars) << stars;
      EXPECT_EQ(xmp.ratingButtons[stars + 1]->property("buttonchecked").toBool(), rating >= stars) << stars;
    }
  }
  EXPECT_EQ(ratings.count(), 9);
  for (int label : {3, 5, 1, 0, 4, 2, 0}) {
    SCOPED_TRACE(testing::Message() << "label " << label);
    xmp.labelButtons[label]->click();
    EXPECT_EQ(labels.last().at(0).toInt(), label);
    EXPECT_EQ(xmp.getLabel(), label);
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(xmp.labelButtons[j]->isChecked(), j == label && j != 0) << j;
      EXPECT_EQ(xmp.labelButtons[j]->property("buttonchecked").toInt(), j == label && j != 0 ? 1 : 0) << j;
    }
  }
  EXPECT_EQ(labels.count(), 7);
  EXPECT_EQ(xmp.labelButtons[0]->text(), QStringLiteral("X"));
  EXPECT_EQ(xmp.ratingButtons[0]->text(), QStringLiteral("R"));
  EXPECT_EQ(xmp.ratingButtons[1]->text(), QStringLiteral("X"));
  EXPECT_FALSE(xmp.ratingButtons[1]->isCheckable());
  EXPECT_FALSE(xmp.labelButtons[0]->isCheckable());
}

// The title and description lines: each count of lines shows or hides its
// line, and the line the menu says is the one checked.
TEST_F(GiXmpWindowTest, TitleAndDescriptionLinesFollowTheirMenus) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  ASSERT_EQ(xmp.titleActions.size(), 4);
  ASSERT_EQ(xmp.descriptionActions.size(), 4);
  const char* const texts[] = {"Do not show", "Show 1 line", "Show 2 lines", "Show 3 lines"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(xmp.titleActions[i]->text(), QLatin1String(texts[i]));
    EXPECT_EQ(xmp.descriptionActions[i]->text(), QLatin1String(texts[i]));
  }
  // Made with one title line and three description lines.
  EXPECT_EQ(xmp.titlHeight(), 1);
  EXPECT_EQ(xmp.descHeight(), 3);
  for (int lines : {2, 0, 3, 1}) {
    SCOPED_TRACE(lines);
    xmp.titleActions[lines]->trigger();
    EXPECT_EQ(xmp.titlHeight(), lines);
    EXPECT_EQ(xmp.titleLine->isHidden(), lines == 0);
    xmp.descriptionActions[3 - lines]->trigger();
    EXPECT_EQ(xmp.descHeight(), 3 - lines);
    EXPECT_EQ(xmp.descriptionLine->isHidden(), lines == 3);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(xmp.titleActions[i]->isChecked(), i == lines) << i;
      EXPECT_EQ(xmp.descriptionActions[i]->isChecked(), i == 3 - lines) << i;
    }
  }
}

// Line counts outside the menus' choices are held at their ends: more
// than three lines asked shows three, fewer than none shows none.
TEST_F(GiXmpWindowTest, LineCountsBeyondTheMenusTakeTheirEnds) {
  const struct {
    int title, description, titleChecked, descriptionChecked;
  } cases[] = {{9, -2, 3, 0}, {4, 5, 3, 3}, {-1, 3, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.title << " " << c.description);
    KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, c.title, c.description, &window);
    ASSERT_EQ(xmp.titleActions.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(xmp.titleActions[i]->isChecked(), i == c.titleChecked) << i;
      EXPECT_EQ(xmp.descriptionActions[i]->isChecked(), i == c.descriptionChecked) << i;
    }
    EXPECT_EQ(xmp.titlHeight(), c.titleChecked);
    EXPECT_EQ(xmp.descHeight(), c.descriptionChecked);
    // A line made with no lines to show starts hidden.
    EXPECT_EQ(xmp.titleLine->isHidden(), c.titleChecked == 0);
    EXPECT_EQ(xmp.descriptionLine->isHidden(), c.descriptionChecked == 0);
  }
}

// The panel's pieces are sized from the panel font: every button a square of
// two and a half character widths, the button area and both lines held
// between limits set by the width of a worst-case EXIF summary, and the
// heights of the lines and of the whole panel by the line counts shown.
TEST_F(GiXmpWindowTest, EveryPartIsSizedByTheFontAndTheLineCounts) {
  fonts.sideBarCharWidth = 8;
  fonts.sideBarLineHeight = 16;
  const int sample = fonts.sideBarMetrics.horizontalAdvance(QStringLiteral("1/1500 f/18 +2/3 ISO640 165mm AWB"));
  ASSERT_GT(sample, 100);
  const struct {
    int madeTitle, madeDescription;  // the counts the panel is made with
    int title, description;          // the counts then chosen
    int titleMaxHeight, panelHeight;
  } cases[] = {
      // 7 x 8 for the buttons; a title block of (t + 1) x 16 + 7 or 4 without a
      // title; a description block of (d + 1) x 16 + 3 or none.
      {1, 3, 0, 0, 24, 56 + 4},
      {0, 0, 1, 0, 24, 56 + 39},
      {2, 1, 2, 1, 40, 56 + 55 + 35},
      {3, 2, 3, 2, 56, 56 + 71 + 51},
      {1, 0, 0, 3, 24, 56 + 4 + 67},
      {0, 1, 2, 2, 40, 56 + 55 + 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "title " << c.title << " description " << c.description);
    KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, c.madeTitle, c.madeDescription, &window);
    xmp.setTitleLines(c.title);
    xmp.setDescriptionLines(c.description);
    EXPECT_EQ(xmp.titleLine->maximumHeight(), c.titleMaxHeight);
    EXPECT_EQ(xmp.mainWidget->minimumHeight(), c.panelHeight);
    EXPECT_EQ(xmp.mainWidget->maximumHeight(), c.panelHeight);
    EXPECT_EQ(xmp.buttonArea->minimumHeight(), 60);
    EXPECT_EQ(xmp.buttonArea->maximumHeight(), 60);
    EXPECT_EQ(xmp.titleLine->isHidden(), c.title == 0);
    EXPECT_EQ(xmp.descriptionLine->isHidden(), c.description == 0);

    EXPECT_EQ(xmp.sampleWidth, sample);
    EXPECT_EQ(xmp.buttonArea->minimumWidth(), sample - 16);
    EXPECT_EQ(xmp.buttonArea->maximumWidth(), 6 * sample / 5);
    for (KMO_DBLC_Label* line : {xmp.titleLine, xmp.descriptionLine}) {
      EXPECT_EQ(line->minimumWidth(), 4 * sample / 5);
      EXPECT_EQ(line->maximumWidth(), 3 * sample);
    }
    for (int i = 0; i < xmp.ratingButtons.size(); ++i) {
      EXPECT_EQ(xmp.ratingButtons[i]->minimumSize(), QSize(20, 20)) << i;
      EXPECT_EQ(xmp.ratingButtons[i]->maximumSize(), QSize(20, 20)) << i;
      // The stars carry the star picture at two character widths; reject and
      // clear are letters.
      EXPECT_EQ(xmp.ratingButtons[i]->icon().isNull(), i < 2) << i;
      if (i >= 2) {
        EXPECT_EQ(xmp.ratingButtons[i]->iconSize(), QSize(16, 16)) << i;
      }
    }
    for (int j = 0; j < xmp.labelButtons.size(); ++j) {
      EXPECT_EQ(xmp.labelButtons[j]->minimumSize(), QSize(20, 20)) << j;
      EXPECT_EQ(xmp.labelButtons[j]->maximumSize(), QSize(20, 20)) << j;
    }
  }
}

// A double-click on the title or the description line asks for the
// caption editor at that text.
TEST_F(GiXmpWindowTest, ADoubleClickOnEitherLineAsksForItsEditor) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  QSignalSpy title(&xmp, &KMO_GI_XMPWindow::iptcEditRequestTitle);
  QSignalSpy description(&xmp, &KMO_GI_XMPWindow::iptcEditRequestDesc);
  for (KMO_DBLC_Label* line : {xmp.titleLine, xmp.descriptionLine}) {
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(line, &click);
  }
  EXPECT_EQ(title.count(), 1);
  EXPECT_EQ(description.count(), 1);
}

}  // namespace
