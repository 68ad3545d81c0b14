#include "widgets/kmo_tips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QBoxLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

TEST(Tips, HidingOrClosingReportsClosing) {
  KMO_Tips tips(true, 4, 0, "QComboBox { color: red; }", nullptr);
  EXPECT_TRUE(tips.startupBox->isChecked());
  EXPECT_EQ(tips.startTip, 4);
  EXPECT_TRUE(tips.dialogStyle.isEmpty()) << "the style is kept only with a dialog font size";
  QSignalSpy closing(&tips, &KMO_Tips::closing);
  tips.show();
  tips.closeButton->click();
  EXPECT_FALSE(tips.isVisible());
  EXPECT_EQ(closing.count(), 1);
  tips.show();
  tips.close();
  EXPECT_EQ(closing.count(), 3) << "closing reports both the close and the hide";
}

TEST(Tips, DialogStyleAppliesToTheControlsWhenShown) {
  const QString style = "QComboBox { color: red; }";
  KMO_Tips tips(false, 0, 12, style, nullptr);
  EXPECT_FALSE(tips.startupBox->isChecked());
  tips.show();
  EXPECT_EQ(tips.tipList->styleSheet(), style);
  EXPECT_EQ(tips.startupBox->styleSheet(), style);
  EXPECT_TRUE(tips.prevButton->styleSheet().isEmpty());
}

// The page sits flush in the window's top left corner with its picture
// from the area's first pixel; below it, without a gap, the row of arrows
// around the list, then the row with the startup box and Close. The arrows
// are square to the font and the window no larger than the page with its rows.
TEST(Tips, ThePageSitsFlushAboveTheArrowsAndTheCloseRow) {
  KMO_Tips tips(false, 0, 0, QString(), nullptr);
  tips.show();
  const QRect page = tips.pageArea->geometry();
  EXPECT_EQ(page.topLeft(), QPoint(0, 0));
  EXPECT_EQ(tips.pageArea->viewport()->geometry().topLeft(),
            QPoint(tips.pageArea->frameWidth(), tips.pageArea->frameWidth()));
  EXPECT_EQ(tips.pageLabel->size(), QSize(800, 600));
  // The window adds no margin around the page area.
  EXPECT_EQ(tips.mainLayout->contentsMargins(), QMargins());
  EXPECT_EQ(tips.pageLabel->pos(), QPoint(0, 0));
  EXPECT_EQ(tips.navigationRow->geometry().top(), page.bottom() + 1);
  EXPECT_EQ(tips.bottomRow->geometry().top(), tips.navigationRow->geometry().bottom() + 1);
  EXPECT_EQ(tips.bottomRow->geometry().bottom(), tips.height() - 1);
  EXPECT_EQ(tips.navigationRow->geometry().left(), 0);
  EXPECT_EQ(tips.navigationRow->width(), tips.width());
  ASSERT_EQ(tips.navigationLayout->count(), 3);
  EXPECT_EQ(tips.navigationLayout->itemAt(0)->widget(), tips.prevButton);
  EXPECT_EQ(tips.navigationLayout->itemAt(1)->widget(), tips.tipList);
  EXPECT_EQ(tips.navigationLayout->itemAt(2)->widget(), tips.nextButton);
  EXPECT_LT(tips.prevButton->x(), tips.tipList->x());
  EXPECT_LT(tips.tipList->x(), tips.nextButton->x());
  ASSERT_EQ(tips.bottomLayout->count(), 2);
  EXPECT_EQ(tips.bottomLayout->itemAt(0)->widget(), tips.startupBox);
  EXPECT_EQ(tips.bottomLayout->itemAt(1)->widget(), tips.closeButton);
  const int buttonWidth = int(tips.fontMetrics().height() * 1.2);
  EXPECT_EQ(tips.prevButton->width(), buttonWidth);
  EXPECT_EQ(tips.nextButton->width(), buttonWidth);
  EXPECT_TRUE(tips.nextButton->isDefault());
  EXPECT_FALSE(tips.prevButton->isDefault());
  EXPECT_EQ(tips.maximumWidth(), 800);
  EXPECT_EQ(tips.maximumHeight(), 10 * tips.fontMetrics().height() + 600);
  EXPECT_FALSE(tips.isModal());
  EXPECT_FALSE(tips.windowFlags() & Qt::WindowContextHelpButtonHint);
  tips.hide();
}

// The share of a picture's pixels that are dark: text on the page.
double darkShare(const QImage& image) {
  if (image.isNull()) return 0.0;
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  return double(dark) / (double(image.width()) * image.height());
}

// The document made at build time has one page of text per title of the
// index, so no tip shows an empty page.
TEST(Tips, BuiltDocumentShowsATextPageForEveryTitle) {
  const QFileInfo pdf(QStringLiteral(KMO_TIPS_PDF));
  ASSERT_TRUE(pdf.isReadable()) << KMO_TIPS_PDF;
  KMO_Tips tips(false, 49, 0, QString(), nullptr);
  tips.documentFolder = pdf.absolutePath();
  tips.show();
  ASSERT_TRUE(tips.document);
  EXPECT_EQ(tips.pageCount, 50);
  ASSERT_EQ(tips.tipList->count(), 50);
  EXPECT_EQ(tips.windowTitle(), QStringLiteral("Tip: Propagation to Sidecar Files"));
  for (int index : {0, 24, 49}) {
    SCOPED_TRACE(index);
    tips.tipList->setCurrentIndex(index);
    const QPixmap* page = tips.pageLabel->pixmap();
    ASSERT_TRUE(page && !page->isNull());
    const double share = darkShare(page->toImage());
    EXPECT_GT(share, 0.002) << "no text on the page";
    EXPECT_LT(share, 0.5) << "the page is not a light page with text";
  }
  // The arrows step through the list and stop at its ends.
  tips.tipList->setCurrentIndex(48);
  for (int expected : {49, 49}) {
    tips.nextTip();
    EXPECT_EQ(tips.tipList->currentIndex(), expected);
  }
  tips.tipList->setCurrentIndex(1);
  for (int expected : {0, 0}) {
    tips.prevTip();
    EXPECT_EQ(tips.tipList->currentIndex(), expected);
  }
  tips.hide();
}

// The built tips document beside an index of the given text in a folder of
// its own; `ready` once both are in place.
struct IndexedTips {
  explicit IndexedTips(const QByteArray& text) {
    QFile index(indexPath);
    ready = QFileInfo(pdf).isReadable() && dir.isValid() && index.open(QIODevice::WriteOnly) &&
            index.write(text) == text.size();
  }
  void aim(KMO_Tips& tips) const {
    tips.documentFolder = QFileInfo(pdf).absolutePath();
    tips.indexPath = indexPath;
  }
  const QString pdf = QStringLiteral(KMO_TIPS_PDF);
  QTemporaryDir dir;
  const QString indexPath = dir.filePath(QStringLiteral("index.txt"));
  bool ready = false;
};

// The title index: the first field of a line (fields are TAB-separated,
// empty ones skipped) is a title when it has at least five characters. The
// list takes one title past the document's pages and stops; a tip past the
// last page shows the last page under its own title. The arrows are usable
// while a tip lies before or after the chosen one.
TEST(Tips, TheIndexGivesTheTitlesAndTheArrowsFollowTheChosenTip) {
  QByteArray text = "Tip\tnot a title\n"
                    "\t\tFirst of all\tpage 1\n"
                    "Abcd\n"
                    "\n"
                    "Abcde\n";
  for (int i = 3; i <= 60; ++i) text += "Numbered tip " + QByteArray::number(i) + "\n";
  IndexedTips indexed(text);
  ASSERT_TRUE(indexed.ready) << KMO_TIPS_PDF;
  KMO_Tips tips(false, 999, 0, QString(), nullptr);
  indexed.aim(tips);
  tips.show();
  ASSERT_EQ(tips.pageCount, 50);
  ASSERT_EQ(tips.tipList->count(), 51);
  EXPECT_EQ(tips.tipList->itemText(0), QStringLiteral("First of all"));
  EXPECT_EQ(tips.tipList->itemText(1), QStringLiteral("Abcde"));
  EXPECT_EQ(tips.tipList->itemText(50), QStringLiteral("Numbered tip 51"));
  // Asked past the list, the first shown is the last.
  EXPECT_EQ(tips.tipList->currentIndex(), 50);
  EXPECT_EQ(tips.windowTitle(), QStringLiteral("Tip: Numbered tip 51"));
  const QPixmap* shown = tips.pageLabel->pixmap();
  ASSERT_TRUE(shown && !shown->isNull());
  const QImage lastPage = shown->toImage();

  const struct {
    int index;
    bool prev, next;
    const char* title;
  } steps[] = {{0, false, true, "First of all"}, {1, true, true, "Abcde"}, {49, true, true, "Numbered tip 50"},
               {50, true, false, "Numbered tip 51"}, {48, true, true, "Numbered tip 49"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.index);
    tips.tipList->setCurrentIndex(s.index);
    EXPECT_EQ(tips.prevButton->isEnabled(), s.prev);
    EXPECT_EQ(tips.nextButton->isEnabled(), s.next);
    EXPECT_EQ(tips.windowTitle(), QStringLiteral("Tip: %1").arg(QLatin1String(s.title)));
  }
  // The fiftieth tip is the last page, which the one past it shows too.
  tips.tipList->setCurrentIndex(49);
  ASSERT_TRUE(tips.pageLabel->pixmap());
  EXPECT_EQ(tips.pageLabel->pixmap()->toImage(), lastPage);
  tips.tipList->setCurrentIndex(48);
  ASSERT_TRUE(tips.pageLabel->pixmap());
  EXPECT_NE(tips.pageLabel->pixmap()->toImage(), lastPage);
  tips.hide();
}

// Without any title there is nothing to choose: no tip is shown.
TEST(Tips, AnIndexWithoutTitlesShowsNoTip) {
  IndexedTips indexed("abc\n\t\tabcd\n");
  ASSERT_TRUE(indexed.ready) << KMO_TIPS_PDF;
  KMO_Tips tips(false, 0, 0, QString(), nullptr);
  indexed.aim(tips);
  tips.show();
  EXPECT_EQ(tips.pageCount, 50);
  EXPECT_EQ(tips.tipList->count(), 0);
  EXPECT_TRUE(!tips.pageLabel->pixmap() || tips.pageLabel->pixmap()->isNull());
  tips.loadTip(0);
  EXPECT_TRUE(!tips.pageLabel->pixmap() || tips.pageLabel->pixmap()->isNull());
  tips.hide();
}

// Without a dialog font the controls take a size that follows the page's
// height; a style given later reaches a shown window at once.
TEST(Tips, TheControlsFontFollowsThePageUnlessAStyleIsGiven) {
  KMO_Tips tips(false, 0, 0, QString(), nullptr);
  const QString sheet = tips.makeDropdownStyle();
  EXPECT_TRUE(sheet.startsWith("QWidget {font-size: ")) << qPrintable(sheet);
  tips.pageLabel->setFixedSize(800, 60000);
  EXPECT_EQ(tips.makeDropdownStyle(), "QWidget {font-size: 40pt;}");
  tips.pageLabel->setFixedSize(800, 10);
  EXPECT_EQ(tips.makeDropdownStyle(), "QWidget {font-size: 5pt;}");
  tips.pageLabel->setFixedSize(800, 600);
  tips.show();
  EXPECT_EQ(tips.closeButton->styleSheet(), sheet);
  const QString style = "QPushButton { color: blue; }";
  tips.applyDialogStyle(1, style);
  EXPECT_EQ(tips.closeButton->styleSheet(), style);
  EXPECT_EQ(tips.tipList->styleSheet(), style);
  EXPECT_EQ(tips.startupBox->styleSheet(), style);
  tips.applyDialogStyle(0, style);
  EXPECT_EQ(tips.closeButton->styleSheet(), sheet);
  tips.hide();
}

}  // namespace
