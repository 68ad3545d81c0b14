#pragma once
// The style factory: every style sheet of the program is computed from the
// theme preferences (background grey, interface colour, font steps), never
// stored.
#include <QChar>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QMap>
#include <QString>

#include "prefs/base/kmo_interface_style.h"

class KMO_Prefs;
struct kmo_fontinfo_t;

// The seven interface greys, by "InterfaceColor".
extern const int interfaceTones[7];
// The interface grey for an "InterfaceColor" value (values above 6 take the
// last tone, negative ones the first).
int interfaceTone(int interfaceColor);

// An opaque grey `delta` CIE lightness units away from `tone`: lighter for
// tones up to 118, darker from 119 on. Writes its level through `level`.
QString contrastGrey(int tone, int delta, int* level = nullptr);
// The level of that grey, with the turn between lighter and darker after
// `turn` instead of 118.
int shiftedGreyLevel(int tone, int delta, int turn);
// The channel colour table of the histogram and statistics panels.
QMap<QChar, QColor> makeChannelColors(int grey);
// The title-bar styles of the dock panels and the favourite folders, and the
// icon suffix "DockSuffix", for one grey.
void setupTitlebars(QHash<QString, QString>& table, int tone, bool midTone, int sideBarPt);
// The style sheet of message boxes and dialogs; fontPt 0 or less keeps the
// default dialog font, whose metrics and size the other arguments give.
QString makeDialogStyles(int fontPt, const QFontMetrics& defaultMetrics, int defaultPt);
// The style sheet of menus; empty (the system's look) when fontPt is 0 or less.
QString makeMenuStyle(int fontPt);

// One factory run: refreshes the font record from the preferences and
// builds the style record. `dialogMetrics` and `dialogPt` describe the
// preferences dialog's own font.
kmo_interface_style_t runStyleFactory(const KMO_Prefs& prefs, kmo_fontinfo_t& fonts,
                                      const QFontMetrics& dialogMetrics, int dialogPt);
