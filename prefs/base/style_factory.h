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
// The scroll-bar style sheet for a grey: `width` of vertical bars and
// `height` of horizontal ones, in pixels.
QString scrollBarsStyle(int tone, int width, int height);
// The channel colour table of the histogram and statistics panels.
QMap<QChar, QColor> makeChannelColors(int grey);
// The title-bar styles of the dock panels and the favourite folders, and the
// icon suffix "DockSuffix", for one grey.
void setupTitlebars(QHash<QString, QString>& table, int tone, bool midTone, int sideBarPt);
// Only the mid tones keep light title text on their lighter bars.
bool titleBarMidTone(int tone);
// The style sheet of message boxes and dialogs; fontPt 0 or less keeps the
// default dialog font, whose metrics and size the other arguments give.
QString makeDialogStyles(int fontPt, const QFontMetrics& defaultMetrics, int defaultPt);
// The style sheet of menus; empty (the system's look) when fontPt is 0 or less.
QString makeMenuStyle(int fontPt);

// The frame colour of the active thumbnail: `step` lightness units from the
// selected grey (doubled for border mode 1, turned so that it never comes
// out darker than a background up to 199), or a fixed colour for border
// modes 2 to 5.
QString itemBorder(int backgroundTone, int selectedTone, int step, int borderMode);
// The tinted background of check-marked thumbnails: the channels named by
// the colour index (0 none, 1 red, 2 green, 3 blue, 4 cyan, 5 magenta,
// 6 yellow, 7 grey) carry the lighter level, the others the darker one.
QString checkedFilesTint(int backgroundTone, int targetTone, int colourIndex);

// The styles of everything on the image background: main window, image
// windows and their title bars, filmstrip, thumbnail grid, XMP feedback and
// the placeholder icon colours, from "BackgroundTone".
void setupBackground(QHash<QString, QString>& table, const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts,
                     int thumbnailBorderMode);
// The styles of the small dialogs, the filter and date-range editors and the
// information and folder panels, from "InterfaceColor".
void setupInformationWindows(QHash<QString, QString>& table, const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts);
// The colours and style sheets of the bottom bar for a background tone.
void fillStatusBarStyles(QHash<QString, QString>& table, const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts,
                         int tone);

// One factory run: refreshes the font record from the preferences and
// builds the style record. `dialogMetrics` and `dialogPt` describe the
// preferences dialog's own font.
kmo_interface_style_t runStyleFactory(const KMO_Prefs& prefs, kmo_fontinfo_t& fonts,
                                      const QFontMetrics& dialogMetrics, int dialogPt);
