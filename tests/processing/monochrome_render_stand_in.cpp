// The monochrome rendering lives in its own source of the processing
// library; until it is linked in, the colour rendering's hand-over to it
// answers "nothing rendered". Weak, so the library's own definition wins
// whenever it is present.
#include "processing/raw_processor.h"

__attribute__((weak)) int KMO_RawProcessor::reprocessFile_internal_BW() { return 2; }
