// Centring the current file in the filmstrip: when the strip scrolls, and
// that the thumbnails are asked for and the views' signals let through.
#include "browse/opening/base/filmstrip_centring.h"

#include <gtest/gtest.h>

#include "browse/opening/base/thumb_request_window.h"
#include "tests/browse/opening/fake_thumb_area.h"

namespace {

struct CentringCase {
  const char* name;
  Qt::DockWidgetArea area;
  int setting;
  int active;
  QRect item;       // of the active row, in the strip's coordinates
  QSize view;       // the strip view; cells are 100 x 100, scroll bar 15
  bool gridQueued;  // the grid is shown and activations wait in the queue
  bool centres;
  bool requests;  // the visible thumbnails are asked for
};

TEST(FilmstripCentring, CentresOneLineStripsAsTheSettingSays) {
  const QSize wide(800, 120), column(120, 600), twoColumns(218, 600);
  const CentringCase cases[] = {
      {"bottom, inside, edge items only", Qt::BottomDockWidgetArea, 1, 5, {300, 0, 100, 100}, wide, false, false, true},
      {"bottom, inside, always", Qt::BottomDockWidgetArea, 2, 5, {300, 0, 100, 100}, wide, false, true, true},
      {"bottom, first item", Qt::BottomDockWidgetArea, 1, 0, {0, 0, 100, 100}, wide, false, true, true},
      {"top, last visible item", Qt::TopDockWidgetArea, 1, 7, {701, 0, 100, 100}, wide, false, true, true},
      {"left, one column, top edge", Qt::LeftDockWidgetArea, 1, 3, {0, 50, 100, 100}, column, false, true, true},
      {"right, one column, inside", Qt::RightDockWidgetArea, 1, 3, {0, 250, 100, 100}, column, false, false, true},
      {"floating, one column, bottom edge", Qt::NoDockWidgetArea, 1, 3, {0, 450, 100, 100}, column, false, true, true},
      {"left, two columns, never", Qt::LeftDockWidgetArea, 2, 0, {0, 0, 100, 100}, twoColumns, false, false, true},
      {"setting 0", Qt::BottomDockWidgetArea, 0, 0, {0, 0, 100, 100}, wide, false, false, false},
      {"grid with queued activations", Qt::BottomDockWidgetArea, 2, 0, {0, 0, 100, 100}, wide, true, false, false},
      {"empty list", Qt::BottomDockWidgetArea, 2, -1, {}, wide, false, false, true},
  };
  for (const CentringCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeThumbArea area(c.active >= 0 ? 20 : 0);
    area.area = c.area;
    area.settings = {{"FilmstripCenterEdgeItems", c.setting}};
    area.active = c.active;
    area.itemRect = c.item;
    area.stripView = c.view;
    area.strip = {0, 7};
    area.stripShown = true;
    area.gridPage = c.gridQueued;
    area.queued = c.gridQueued;
    KMO_ThumbRequestWindow requests(area, area, area, area, area);
    KMO_FilmstripCentring centring(area, area, requests, area);
    centring.setCurrentFileInFilmstrip();

    EXPECT_EQ(area.calls.contains(QString("centre %1 1").arg(c.active)), c.centres);
    EXPECT_EQ(area.visibleCount != -1, c.requests);
    EXPECT_TRUE(area.decodes.size() <= 1);  // never with prefetch
    ASSERT_FALSE(area.calls.isEmpty());
    EXPECT_EQ(area.calls.last(), "block 0");
  }
}

}  // namespace
