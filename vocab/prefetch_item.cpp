/*
 * Gives Qt's run-time type system the list under its written name.
 */
#include "vocab/prefetch_item.h"

void registerPrefetchItemList() { qRegisterMetaType<PrefetchItemList>("PrefetchItemList"); }
