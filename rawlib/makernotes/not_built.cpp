// Maker-note parsers whose Parts are not built yet: harmless
// no-ops, so files still identify. When a parser's Part is built, its
// definition goes to rawlib/makernotes/<maker>.cpp and its line here is
// deleted.
#include "rawlib/core/corvid_class.h"
