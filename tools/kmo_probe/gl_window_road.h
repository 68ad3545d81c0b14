#pragma once
// What the probe's window commands share: the application started for
// OpenGL windows under X, and the image they show: the synthetic
// four-quadrant picture, or a file through the display's processing road.
#include <QApplication>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

struct KMO_Processing_data_t;
struct SubImage_data;

namespace kmo_probe {

// The application on the X platform (unless QT_QPA_PLATFORM says another),
// its GL windows sharing their contexts, on the surface format of a
// compatibility (`legacy`) or core context.
std::unique_ptr<QApplication> startGLApplication(bool legacy);

// Calls `show` with the synthetic picture (3000 x 2000, no processing data)
// when `file` is empty, else with the file's shown image and processing data
// while the display road holds it; returns what `show` returned, 1 when the
// file gave nothing to show.
int showProbeImage(const QString& file, const std::function<int(SubImage_data&, KMO_Processing_data_t*)>& show);

// Writes `frame` as a PNG file and prints its name; on failure says so as
// `command` and returns false.
bool writeProbeImage(const QImage& frame, const QString& out, const char* command);

}  // namespace kmo_probe
