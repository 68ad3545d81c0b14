#pragma once
// The switch of the central area between the thumbnail grid and the single
// image, as the opening entries ask for it: an opening that leaves the grid,
// a folder browsed in the grid, and the thumbnail fetcher paused only while
// the grid is hidden. The thumbnails feature's grid switch answers it.
class KMO_GridSwitchPort {
 public:
  // Whether the thumbnail grid fills the central area.
  virtual bool gridShown() const = 0;
  // Switches the central area to the grid or to the single image; leaving
  // the grid with `keepFile` keeps the shown image.
  virtual void switchGrid(bool grid, bool keepFile) = 0;

 protected:
  ~KMO_GridSwitchPort() = default;
};
