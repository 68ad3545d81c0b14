/*
 * Registers the list type by name, so that Qt's queued connections can carry it.
 */
#include "browse/opening/base/prefetch_item.h"

void registerPrefetchItemList() { qRegisterMetaType<PrefetchItemList>("PrefetchItemList"); }
