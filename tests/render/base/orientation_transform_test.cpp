#include "render/base/orientation_transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Where the corner (1, 0) of a unit square goes, rounded.
QPoint mapped(const QTransform& t, QPointF p) {
  return t.map(p).toPoint();
}

TEST(OrientationTransform, EachOrientationTurnsAndMirrorsAsItsExifMeaning) {
  const struct {
    int orientation;
    QPoint x, y;  // images of (1, 0) and (0, 1)
  } cases[] = {
      {1, {1, 0}, {0, 1}}, {2, {-1, 0}, {0, 1}}, {3, {-1, 0}, {0, -1}}, {4, {1, 0}, {0, -1}},
      {5, {0, 1}, {1, 0}}, {6, {0, 1}, {-1, 0}}, {7, {0, -1}, {-1, 0}}, {8, {0, -1}, {1, 0}},
      {0, {1, 0}, {0, 1}}, {9, {1, 0}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const QTransform t = kmo_orientation2transform(c.orientation, 0);
    EXPECT_EQ(mapped(t, {1, 0}), c.x);
    EXPECT_EQ(mapped(t, {0, 1}), c.y);
  }
}

// The turns are whole quarter turns: every orientation maps the unit
// vectors onto unit vectors exactly, not a degree beside them.
TEST(OrientationTransform, EveryOrientationIsAnExactQuarterTurnOrMirror) {
  for (int orientation = 0; orientation <= 9; ++orientation) {
    SCOPED_TRACE(orientation);
    const QTransform t = kmo_orientation2transform(orientation, 0);
    for (const QPointF p : {QPointF(1, 0), QPointF(0, 1)}) {
      const QPointF q = t.map(p);
      EXPECT_NEAR(std::abs(q.x()) + std::abs(q.y()), 1.0, 1e-12);
      EXPECT_NEAR(q.x() * q.y(), 0.0, 1e-12);
    }
    EXPECT_EQ(t.dx(), 0.0);
    EXPECT_EQ(t.dy(), 0.0);
  }
}

TEST(OrientationTransform, AnAngleAddsItsTurn) {
  const QTransform t = kmo_orientation2transform(1, 90);
  EXPECT_EQ(mapped(t, {1, 0}), QPoint(0, 1));
  EXPECT_EQ(mapped(kmo_orientation2transform(6, 90), {1, 0}), QPoint(-1, 0));
}

}  // namespace
