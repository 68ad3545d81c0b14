#pragma once
// The side of a scene's first view that keeps a reference to the scene's
// image item, which the view uses for fitting and zooming. The scene sets
// it after showing an image and clears it when it removes the item.
class OverlayGridItem;

class KMO_SceneImageHolder {
 public:
  virtual ~KMO_SceneImageHolder() = default;
  virtual void setImageItem(OverlayGridItem* item) = 0;
};
