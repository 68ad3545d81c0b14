#pragma once
// Everything the opening road's paging parts ask of the window, in one
// port: the displayed list's rows and marks, the thumbnail views, the
// position display and the paging actions, the shown file, the image
// caches' contents and prefetch requests, the file kinds, the metadata
// decodes, the batch targets, the benchmark's dialog and summary box, and
// closing. Each part reads it through the narrow view it needs.
#include "browse/opening/base/kmo_benchmark_port.h"
#include "browse/opening/base/kmo_open_by_row_port.h"
#include "browse/opening/base/kmo_paging_ports.h"
#include "browse/opening/base/kmo_prefetch_ports.h"
#include "browse/opening/base/kmo_reload_port.h"

class KMO_PagingWindowPort : public KMO_PagingViewPort,
                             public KMO_OpenByRowPort,
                             public KMO_PrefetchPort,
                             public KMO_ReloadPort,
                             public KMO_BenchmarkPort,
                             public KMO_BenchmarkBoxes {};
