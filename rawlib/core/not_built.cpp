// Core operations whose Parts come with later issues. Each is harmless
// until built: delete its definition here when its Part arrives.
#include "rawlib/core/corvid_class.h"

