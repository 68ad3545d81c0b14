#pragma once
// The values that the information-window styles share: the interface
// colour index and its grey, and the scroll bars of lists and tables.
#include <QHash>
#include <QString>

struct kmo_fontinfo_t;

struct info_theme_t {
  int ci = 0;       // "InterfaceColor" limited to 0..6
  int tone = 0;     // its interface grey
  QString base;     // that grey as a colour name
  QString scroll;   // scroll-bar style sheet of lists and tables
};

// The styles of the XMP, histogram, EXIF, statistics and folder panels and
// of the program-found dialog.
void setupInformationPanels(QHash<QString, QString>& table, const info_theme_t& theme, const kmo_fontinfo_t& fonts);
