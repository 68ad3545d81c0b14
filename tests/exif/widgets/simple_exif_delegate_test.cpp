// The EXIF table's cells: the state and font each kind of row is painted
// with, whatever hover or selection the view gives, and the cells' sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "exif/widgets/kmo_exif_data_model.h"
#include "exif/widgets/simple_exif_delegate.h"
#include "tests/support/recording_style.h"

namespace {

// Paints and measures single cells of a three-row model: a summary, a link and a plain row. The
// delegate draws through the style of the owner widget, which records the option it receives, so
// the tests read state, font and text from there and not from pixels. The owner also stands in for
// the view, and its width of 300 enters the expected value widths. The model's summaryRow,
// linkRows and singleColumn decide how a cell is treated.
struct ExifCells : testing::Test {
  ExifCells() {
    model.setDataList({{"__EXIFSUMMARY__", "1/250 f/2.8"}, {"GPS", "48N 2E"}, {"ISO", "100"}});
    model.summaryRow = 0;
    model.linkRows = {1};
    owner.setStyle(&style);
    owner.resize(300, 200);
  }
  // QWidget does not own a style set on it, so the style is detached while both objects are still
  // alive.
  ~ExifCells() override { owner.setStyle(nullptr); }

  QStyleOptionViewItem painted(const QModelIndex& index, QStyle::State given) {
    // Cleared for each call, so the count below covers this one paint.
    style.cells.clear();
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 30);
    option.state = given;
    // Qt's item delegates take the style from this widget and fall back on the application's
    // without it, which would record nothing here.
    option.widget = &owner;
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    painter.end();
    EXPECT_EQ(style.cells.size(), 1u);
    return style.cells.empty() ? QStyleOptionViewItem() : style.cells.front();
  }

  KMO_ExifDataModel model;
  SimpleEXIFDelegate delegate;
  RecordingStyle style;
  QWidget owner;
};

TEST_F(ExifCells, EachKindOfRowHasItsOwnStateAndFont) {
  using S = QStyle;
  const struct {
    const char* what;
    int row, column;
    // The view passes given; drawn is what must reach the style. The summary gains hover and keeps
    // its selection, a hovered link value becomes selected instead, and other cells lose both
    // flags.
    S::State given, drawn;
    bool underline, bold;
  } cases[] = {
      {"summary", 0, 0, S::State_Enabled, S::State_Enabled | S::State_MouseOver, false, true},
      {"selected summary", 0, 0, S::State_Enabled | S::State_Selected,
       S::State_Enabled | S::State_Selected | S::State_MouseOver, false, true},
      {"link", 1, 1, S::State_Enabled | S::State_MouseOver, S::State_Enabled | S::State_Selected, true, false},
      {"label of the link row", 1, 0, S::State_Enabled | S::State_Selected | S::State_MouseOver, S::State_Enabled,
       false, false},
      {"plain", 2, 1, S::State_Enabled | S::State_Selected | S::State_MouseOver, S::State_Enabled, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QStyleOptionViewItem drawn = painted(model.index(c.row, c.column), c.given);
    // Masked to the three flags under test, as the option may carry others.
    EXPECT_EQ(int(drawn.state & (S::State_Enabled | S::State_Selected | S::State_MouseOver)), int(c.drawn));
    EXPECT_EQ(drawn.font.underline(), c.underline);
    EXPECT_EQ(drawn.font.weight() == QFont::Bold, c.bold);
    EXPECT_EQ(drawn.text, model.index(c.row, c.column).data().toString());
  }
}

TEST_F(ExifCells, LabelsTakeTheLabelWidthAndValuesTheRestOfTheView) {
  QStyleOptionViewItem option;
  option.widget = &owner;
  const QFontMetrics& fm = option.fontMetrics;
  // Integer division: a font height of 16 gives 16 + 3 = 19.
  const int h = fm.height() + fm.height() / 5;
  const auto wide = [&](const QString& text) {
    const int w = fm.horizontalAdvance(text);
    return w + w / 10;
  };
  EXPECT_EQ(delegate.sizeHint(option, model.index(2, 0)), QSize(model.nameWidth, h));
  // A value fills the view less 20, here 280, unless its text with a tenth added is wider.
  EXPECT_EQ(delegate.sizeHint(option, model.index(2, 1)), QSize(std::max(wide("100"), 300 - 20), h));
  const QString longValue(80, QLatin1Char('x'));
  model.setDataList({{"__EXIFSUMMARY__", "1/250 f/2.8"}, {"GPS", "48N 2E"}, {"ISO", longValue}});
  EXPECT_EQ(delegate.sizeHint(option, model.index(2, 1)), QSize(wide(longValue), h)) << "wider than the view";
  // The summary row is sized as any item is.
  EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)),
            static_cast<QStyledItemDelegate&>(delegate).QStyledItemDelegate::sizeHint(option, model.index(0, 0)));

  // In single-column mode column 0 holds the value, not the label, and the margin drops to 10,
  // leaving 290.
  model.singleColumn = true;
  EXPECT_EQ(delegate.sizeHint(option, model.index(1, 0)), QSize(std::max(wide("48N 2E"), 300 - 10), h));
  EXPECT_EQ(delegate.sizeHint(option, model.index(2, 0)), QSize(std::max(wide(longValue), 290), h));
  // With no widget there is no view width to fill, so the padded text width stands alone.
  option.widget = nullptr;
  EXPECT_EQ(delegate.sizeHint(option, model.index(1, 0)), QSize(wide("48N 2E"), h)) << "without a view";
  // Without a view a value is as wide as its text, an empty one takes no room.
  model.singleColumn = false;
  model.setDataList({{"__EXIFSUMMARY__", "1/250 f/2.8"}, {"GPS", "48N 2E"}, {"ISO", QString()}});
  EXPECT_EQ(delegate.sizeHint(option, model.index(1, 1)), QSize(wide("48N 2E"), h));
  // Only the width falls to zero; the row keeps its normal height.
  EXPECT_EQ(delegate.sizeHint(option, model.index(2, 1)), QSize(0, h));
}

// Two columns are the starting state, with the label in column 0; the sizing tests rely on it
// until they set singleColumn.
TEST(KmoExifDataModelStart, ANewModelShowsLabelsAndValues) {
  KMO_ExifDataModel m;
  EXPECT_FALSE(m.singleColumn);
  m.setDataList({{"ISO", "100"}});
  EXPECT_EQ(m.columnCount(), 2);
  EXPECT_EQ(m.index(0, 0).data().toString(), "ISO");
}

}  // namespace
