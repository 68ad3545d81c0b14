#pragma once
// Where the slice converters read a decoded raw file: its buffers and the
// position of the visible image in them.
#include "processing/kernels/slice_converters.h"
#include "rawlib/corvid.h"

raw_source_t kmo_rawSourceOf(const Corvid* raw, quint32 filters);
