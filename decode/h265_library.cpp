/*
 * Keeps libde265's own header out of callers, who see one function.
 */
#include "decode/h265_library.h"

#include <libde265/de265.h>

void h265_library_init() { de265_init(); }
