#include "render/kmo_scene_shared_block.h"

KMO_Scene_SharedBlock::KMO_Scene_SharedBlock()
    : colorTransform(std::make_unique<transform_buf_t>(1024, 2048)),
      monoTransform(std::make_unique<transform_buf_t>(1024, 2048)),
      markerColors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 1},
                   {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}} {
  colorTransform->init();
  monoTransform->initBW();
}

KMO_Scene_SharedBlock::~KMO_Scene_SharedBlock() = default;
