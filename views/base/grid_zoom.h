#pragma once
// The zoom arithmetic of the view grid's windows, without widgets.
#include <QSizeF>
#include <QString>

// The factor that carries a zoom from a window showing an image of size
// `source` to one showing `target`, by the equalising mode
// ("ZoomMultiwindowEqualize"): 1 equal widths, 2 equal diagonals, any
// other value equal scale (1.0). Computed in single precision.
float zoomEqualizeFactor(int mode, QSizeF source, QSizeF target);

// The text of a secondary window's zoom button for a zoom in percent: no
// decimals from 100 % up, one below ("100%", "50.0%", "250%").
QString zoomButtonText(float percent);
