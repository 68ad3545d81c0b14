#include "xmp/xmp_serializer.h"

QMutex _metaSerializer;
