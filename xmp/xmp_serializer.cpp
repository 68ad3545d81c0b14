/*
 * Defines the single mutex that the header declares for XMP work.
 */
#include "xmp/xmp_serializer.h"

QMutex xmpSerialisingLock;
