#include "render/overlay_grid_item.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "tests/support/render/line_recorder.h"

namespace {

using kmo::test::LineRecorder;

struct Grid {
  qint32 flag, divX, divY;
  bool empty = false;
};

struct Drawn {
  QVector<kmo::test::RecordedLine> lines;
  QVector<QRectF> rects;
};

// Paints an item of `rect` with the grid values on a recorder and returns
// what it drew; `zoom` scales the scene's first view.
Drawn paintGrid(const QRectF& rect, const Grid& grid, qreal zoom = 1.0, int pixelRatio = 1) {
  QGraphicsScene scene;
  QGraphicsView view(&scene);
  view.setTransform(QTransform::fromScale(zoom, zoom));
  auto* item = new OverlayGridItem(rect);
  item->overlayFlag = grid.flag;
  item->divX = grid.divX;
  item->divY = grid.divY;
  item->emptyFlag = grid.empty;
  scene.addItem(item);
  LineRecorder recorder(pixelRatio);
  QPainter painter(&recorder);
  QStyleOptionGraphicsItem option;
  item->paint(&painter, &option, nullptr);
  painter.end();
  return {recorder.lines(), recorder.rects()};
}

// The scene rendered over a square image of `colour`, `size` units across,
// as the view draws the image before the scene's items.
QImage renderOver(QGraphicsScene& scene, int size, const QColor& colour) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(colour);
  QPainter painter(&image);
  scene.render(&painter, QRectF(0, 0, size, size), QRectF(0, 0, size, size));
  painter.end();
  return image;
}

// The lines of the first (black) pass: the recorder sees both passes.
QVector<QLineF> firstPass(const Drawn& r) {
  QVector<QLineF> lines;
  for (const auto& l : r.lines)
    if (l.pen.color() == Qt::black) lines << l.line;
  return lines;
}

TEST(OverlayGridItem, ThreeByThreeDividesTheImageInThirds) {
  const Drawn r = paintGrid(QRectF(-1500, -1000, 3000, 2000), {0, 3, 3});
  const QVector<QLineF> lines = firstPass(r);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QLineF(-500, -1000, -500, 1000));
  EXPECT_EQ(lines[1], QLineF(500, -1000, 500, 1000));
  EXPECT_NEAR(lines[2].y1(), -1000 + 2000.0 / 3, 1e-3);
  EXPECT_NEAR(lines[3].y1(), -1000 + 4000.0 / 3, 1e-3);
  EXPECT_EQ(lines[2].x1(), -1500);
  EXPECT_EQ(lines[2].x2(), 1500);
  EXPECT_EQ(r.rects.size(), 1) << "the item's own rectangle";
}

TEST(OverlayGridItem, GoldenSectionLinesSitAtTheSingleFloatRatio) {
  const Drawn r = paintGrid(QRectF(0, 0, 1000, 1000), {1, 1, 1});
  const QVector<QLineF> lines = firstPass(r);
  ASSERT_EQ(lines.size(), 4);
  const double near = 1000 / double(2.618f);  // 381.9709...
  EXPECT_NEAR(near, 381.97, 0.005);
  EXPECT_DOUBLE_EQ(lines[0].x1(), near);
  EXPECT_DOUBLE_EQ(lines[1].x1(), 1000 - near);
  EXPECT_NEAR(lines[1].x1(), 618.03, 0.005);
  EXPECT_DOUBLE_EQ(lines[2].y1(), near);
  EXPECT_DOUBLE_EQ(lines[3].y1(), 1000 - near);
  EXPECT_TRUE(lines[0].dx() == 0 && lines[2].dy() == 0);
}

TEST(OverlayGridItem, OneColumnOrRowPlaceholderAndTinyRectsDrawNoGrid) {
  const struct {
    const char* name;
    QRectF rect;
    Grid grid;
  } cases[] = {
      {"no grid", {0, 0, 300, 200}, {0, 1, 1}},
      {"one column, eight rows", {0, 0, 300, 200}, {0, 1, 8}},
      {"eight columns, one row", {0, 0, 300, 200}, {0, 8, 1}},
      {"placeholder with 3x3", {-150, -100, 300, 200}, {0, 3, 3, true}},
      {"placeholder with golden section", {-150, -100, 300, 200}, {1, 1, 1, true}},
      {"narrower than one unit", {0, 0, 0.5, 200}, {0, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn r = paintGrid(c.rect, c.grid);
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_EQ(r.rects.size(), 1);
  }
}

TEST(OverlayGridItem, LinesAreOneDevicePixelBlackThenWhiteDashes) {
  const struct {
    qreal zoom;
    int ratio;
    qreal width;
  } cases[] = {{1, 1, 1.0}, {2, 2, 0.25}, {2, 3, 0.25}, {0.5, 1, 2.0}, {1, 0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " ratio " << c.ratio);
    const Drawn r = paintGrid(QRectF(0, 0, 300, 300), {0, 4, 4}, c.zoom, c.ratio);
    ASSERT_EQ(r.lines.size(), 12);
    for (int i = 0; i < 12; ++i) {
      const QPen& pen = r.lines[i].pen;
      EXPECT_DOUBLE_EQ(pen.widthF(), c.width);
      if (i < 6) {
        EXPECT_EQ(pen.color(), QColor(Qt::black));
        EXPECT_EQ(pen.style(), Qt::SolidLine);
        EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
      } else {
        EXPECT_EQ(pen.color(), QColor(Qt::white));
        EXPECT_EQ(pen.style(), Qt::CustomDashLine);
        EXPECT_EQ(pen.dashPattern(), QVector<qreal>({5, 5}));
        EXPECT_EQ(pen.dashOffset(), 3);
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
      }
      EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
      EXPECT_EQ(r.lines[i].line, r.lines[i % 6].line);
    }
  }
}

TEST(OverlayGridItem, GridShowsInARenderedSceneOverTheImage) {
  QGraphicsScene scene;
  auto* item = new OverlayGridItem(QRectF(0, 0, 90, 90));
  item->setPen(Qt::NoPen);
  item->setBrush(QColor(128, 128, 128));
  item->divX = 3;
  item->divY = 3;
  scene.addItem(item);
  const QImage image = renderOver(scene, 90, QColor(128, 128, 128));
  // The middle of a cell keeps the image's grey; the column at x = 30 is
  // darkened (black under white dashes with antialiasing) somewhere along it.
  EXPECT_EQ(image.pixelColor(15, 15), QColor(128, 128, 128));
  bool marked = false;
  for (int y = 0; y < 90; ++y) marked |= image.pixelColor(29, y) != QColor(128, 128, 128);
  EXPECT_TRUE(marked);
}

// Over a shown image the item is all but transparent; its grid lines are
// drawn at full strength all the same: along a line the grey is halved at
// least (a line one pixel wide covers two pixels by half).
TEST(OverlayGridItem, AFaintItemDrawsItsGridAtFullStrength) {
  QGraphicsScene scene;
  auto* item = new OverlayGridItem(QRectF(0, 0, 90, 90));
  item->setPen(Qt::NoPen);
  item->setOpacity(0.01);
  item->divX = 3;
  item->divY = 3;
  scene.addItem(item);
  const QImage image = renderOver(scene, 90, QColor(128, 128, 128));
  int darkest = 255;
  for (int y = 0; y < 90; ++y)
    for (int x = 28; x <= 31; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  EXPECT_LT(darkest, 100) << "a faint line would stay near the grey of 128";
}

// A rectangle one unit across, or one unit high, still takes its grid.
TEST(OverlayGridItem, ARectOneUnitAcrossDrawsItsGrid) {
  for (const QRectF& rect : {QRectF(0, 0, 300, 1), QRectF(0, 0, 1, 200)}) {
    SCOPED_TRACE(rect.width());
    EXPECT_EQ(firstPass(paintGrid(rect, {0, 3, 3})).size(), 4);
  }
}

// The scene's item over a shown image has a faint patterned fill (1 %
// opacity); painted, it moved pixel values by up to three levels in a dot
// pattern. Only the empty placeholder paints its fill.
TEST(OverlayGridItem, AFaintFillNeverTintsTheShownImage) {
  for (const bool empty : {false, true}) {
    QGraphicsScene scene;
    auto* item = new OverlayGridItem(QRectF(0, 0, 64, 64));
    item->setPen(Qt::NoPen);
    item->setBrush(QBrush(Qt::green, Qt::Dense6Pattern));
    item->setOpacity(empty ? 1.0 : 0.01);
    item->emptyFlag = empty;
    scene.addItem(item);
    const QColor red(233, 2, 2);
    const QImage image = renderOver(scene, 64, red);
    int changed = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) changed += image.pixelColor(x, y) != red;
    if (empty)
      EXPECT_GT(changed, 0) << "the placeholder shows its fill";
    else
      EXPECT_EQ(changed, 0);
  }
}

}  // namespace
