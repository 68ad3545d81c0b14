#pragma once
// The opening entries over fake ports: a request by path with a fake
// hand-over, and the hand-over itself with a fake opening road, sharing
// one image-processing lock and one road state.
#include "browse/opening/base/kmo_file_hand_over.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "tests/support/opening/fake_browse_mode.h"
#include "tests/support/opening/fake_cache_control.h"
#include "tests/support/opening/fake_extension_tables.h"
#include "tests/support/opening/fake_file_name_cache.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_opening_model.h"
#include "tests/support/opening/fake_opening_road.h"
#include "tests/support/opening/fake_opening_window.h"
#include "tests/support/opening/fake_paging.h"
#include "tests/support/opening/fake_prompt.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_try_open.h"

namespace kmo::test {

struct OpenRequestKit : FakeLockKit {
  KMO_OpeningState state;
  FakeSettings settings;
  FakePrompt prompt;
  FakeExtensionTables extensions;
  FakeOpeningModel model;
  FakeFileNameCache fileCache;
  FakeBrowseMode browse;
  FakeOpeningWindow window;
  FakeCacheControl caches;
  FakePaging paging;
  FakeTryOpen handOverCalls;
  FakeOpeningRoad road;

  KMO_OpenByPath opener{{state, lock, clock, log, settings, prompt, extensions, model, fileCache, browse,
                         window, window, caches, paging, handOverCalls}};
  KMO_FileHandOver handOver{{model, settings, prompt, road, lock, log}};
};

}  // namespace kmo::test
