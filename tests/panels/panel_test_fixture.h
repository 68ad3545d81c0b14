#pragma once
// A main window to dock panels in, with the style table, fonts, channel
// colours and toggle action the window hands every panel.
#include <QAction>
#include <QChar>
#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"

class PanelTest : public ::testing::Test {
 protected:
  QMainWindow window;
  QAction action{"Show panel", &window};
  QHash<QString, QString> style;
  kmo_fontinfo_t fonts;
  QMap<QChar, QColor> colors{{'R', Qt::red}, {'G', Qt::green}, {'B', Qt::blue}, {'F', Qt::black}};
};
