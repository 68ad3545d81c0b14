#include "app/launch/huge_page_start.h"
#include "app/kmo_main.h"
#include "window/entry_metatypes.h"

namespace {

// Before main runs: every queued connection made later finds its types.
[[maybe_unused]] const KMO_EntryMetaTypes& entryMetaTypes = registerEntryMetaTypes();

}  // namespace

int main(int argc, char* argv[]) {
  kmo_startWithHugePages(argv);
  // Started through the launcher, this image runs under the program's name.
  kmo_nameProgramProcess();
  return kelmoraMain(argc, argv);
}
