#pragma once
// The H.265 decoder library is initialised once per process, before any
// decoder exists.
void h265_library_init();
