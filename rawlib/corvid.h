#pragma once
// Corvid, Kelmora's raw-decoding library: the one public header that the
// application and the tests include. It declares the library object
// `Corvid`, its public data block `corvid_data_t` with every record, the
// input streams, the error codes and kinds, the maker indexes and
// `corvid_strerror`.
// Nothing under rawlib/ includes Qt.
#include "rawlib/core/camera_makers.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/corvid_const.h"
#include "rawlib/core/corvid_types.h"
#include "rawlib/core/datastream.h"
