/*
 * Wires one KMO_OpenByPath to a full set of fakes, all public, so a test sets their answers, opens
 * through `opener` and then reads what they recorded. What the opener passes on ends in
 * `handOverCalls`, which only stores it.
 */
#pragma once
// The opening by path over fake ports, with a fake hand-over to the road,
// an image-processing lock and a road state.
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "tests/support/opening/fake_browse_mode.h"
#include "tests/support/opening/fake_cache_control.h"
#include "tests/support/opening/fake_extension_tables.h"
#include "tests/support/opening/fake_file_name_cache.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_opening_model.h"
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

  // Stays the last member: its initializer names the ones above, which must be constructed first.
  // The arguments go by position, and `window` fills two neighbouring places with the same object.
  KMO_OpenByPath opener{{state, lock, clock, log, settings, prompt, extensions, model, fileCache, browse,
                         window, window, caches, paging, handOverCalls}};
};

}  // namespace kmo::test
