/*
 * Builds the identity grid with the block and the monochrome grid on first request; the block owns
 * both, so callers must not delete them.
 */
#include "render/kmo_scene_shared_block.h"

KMO_Scene_SharedBlock::KMO_Scene_SharedBlock()
    : colorTransform(transform_buf_t::identityGrid()),
      markerColors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 1},
                   {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}} {}

transform_buf_t* KMO_Scene_SharedBlock::monochromeGrid() {
  if (!monoTransform) monoTransform = transform_buf_t::monochromeGrid();
  return monoTransform.get();
}

KMO_Scene_SharedBlock::~KMO_Scene_SharedBlock() = default;
