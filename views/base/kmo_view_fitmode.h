#pragma once
#include <QMetaType>

// How an image window sizes its image: an explicit scale, the image's
// width fitted to the window, or the whole image fitted into it.
enum KMO_View_Fitmode : int {
  KMO_FIT_NONE = 0,
  KMO_FIT_WIDTH = 1,
  KMO_FIT_SCREEN = 2,
};

Q_DECLARE_METATYPE(KMO_View_Fitmode)
