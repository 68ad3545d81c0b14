/*
 * Defines the five fixed zoom factors, rising from 0.5 to 3.
 */
#include "vocab/kmo_prefs.h"

const float KMO_Prefs::mouseZoomList[5] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f};
