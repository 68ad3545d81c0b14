#pragma once
// Colour-bar files for the program runs of the opening road, and the bars
// the image view shows of them.
#include <QImage>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"

namespace kmo::test {

// A DNG of three vertical bars of the named colours.
inline bool writeBarsFile(const QString& path, std::vector<std::string> bars, int width = 300, int height = 200) {
  ColourBarLayout layout;
  layout.bars = std::move(bars);
  layout.width = width;
  layout.height = height;
  return writeColourBarDng(path.toStdString(), layout);
}

// The bar hues along the middle row of the image view, above the
// filmstrip: runs of at least a twentieth of the window's width.
inline QString barsInView(const QImage& screen, const QRect& window) {
  return barsOnRow(screen, window.top() + window.height() * 2 / 5, window.left(), window.right(),
                   window.width() / 20);
}

}  // namespace kmo::test
