#pragma once
// An image view showing a scene without GL: the scene's image item has the
// size of a picture, the view has its preferences and a registry with the
// default triggers, and it is shown offscreen at a known size.
#include <QApplication>
#include <QTest>

#include "render/kmo_scene_base.h"
#include "render/kmo_scene_shared_block.h"
#include "render/overlay_grid_item.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "views/kmo_view.h"
#include "vocab/kmo_prefs.h"

namespace kmo::test {

// One block for every scene of the program: building its grids takes a while.
inline KMO_Scene_SharedBlock& sharedBlock() {
  static KMO_Scene_SharedBlock block;
  return block;
}

struct ViewFixture {
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  KMO_Scene_Base scene{nullptr, &sharedBlock(), nullptr, nullptr};
  KMO_View view{&shortcuts, &prefs};

  // A picture of `width` x `height` scene units in a view whose viewport is
  // `viewport` (no frame), in fit mode 0 at scale 1.
  ViewFixture(double width, double height, QSize viewport = QSize(400, 300)) {
    shortcuts.reindexActions();
    view.setFrameShape(QFrame::NoFrame);
    view.fitMode = KMO_FIT_NONE;
    view.setScene(&scene);
    setPicture(width, height);
    view.resize(viewport);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
  }

  void setPicture(double width, double height) {
    scene.slices.width = width;
    scene.slices.height = height;
    view.setImageItem(scene.addItemIfNeeded());
    scene.setFrame();
  }

  // The viewport point that shows the scene point `p`.
  QPoint onViewport(QPointF p) const { return view.mapFromScene(p); }
  QPointF viewportCentreOnScene() const {
    return view.mapToScene(QPoint(view.viewport()->width() / 2, view.viewport()->height() / 2));
  }
};

}  // namespace kmo::test
