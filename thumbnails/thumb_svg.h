#pragma once
// The thumbnail views' pictures drawn from the compiled-in SVG files.
#include <QPixmap>
#include <QSize>
#include <QString>

// A transparent pixmap of `size` with the SVG resource drawn as large as it
// fits, centred, its proportions kept; a null pixmap for an empty size or a
// resource that cannot be read.
QPixmap kmo_render_svg(const QString& resource, QSize size);
