#pragma once
// Interface choices restored at start from the preferences and from the
// interface-state group of the settings store.
#include <QList>
#include <QVector>
#include <optional>
#include <QString>
#include <QtGlobal>

class KMO_Prefs;
class QSettings;

// The filter codes of a "FilesFilter" text: parts split at ";", each an
// unsigned decimal number; an empty part or one that is not a number gives
// 0, so an empty text gives the one code 0. Callers restoring a filter skip
// an empty text: it stands for no filter.
QList<quint32> parseFilesFilter(const QString& text);

// The locked-view mask of the view grid: "MultiWindowZoomLockStateInitial"
// below 1 locks every window (255), 1 none (0); any other value restores
// the stored "multiWindowLock" (255 when absent).
unsigned lockedViewMask(const KMO_Prefs& prefs, const QSettings& lastUsed);

// A stored "FileArrivalDelay" of 1 to 99 is in seconds: written back in
// milliseconds. Other values stay.
void migrateFileArrivalDelay(KMO_Prefs& prefs);

// The grid view's drag offset: "MacDragOffset" limited to -5000..5000.
int dragOffset(const KMO_Prefs& prefs);

// The lines of the XMP panel's title and description fields (0 hides one).
struct XmpTextLines {
  int title = 1;
  int description = 3;
};
// From "XMPWTitleLines" or "XMPWTitle" with "XMPWDescr" when stored; else
// from "XMPWTitleDescr" (default on when `availableHeight` is above 999).
XmpTextLines xmpTextLines(const QSettings& lastUsed, int availableHeight);

// The stored panel list of shown flags: "1", then per panel "1" when the
// user has it shown or it does not exist, else "0"; joined by ";".
QString panelVisibilityText(const QVector<std::optional<bool>>& shown);
// The stored panel opacities: 1000, then per panel the opacity times 1000
// truncated (1000 for a panel that does not exist); joined by ";".
QString panelOpacityText(const QVector<std::optional<float>>& opacity);

// The index of the first checked entry of a menu of line counts; 0 when
// none is checked.
int firstCheckedIndex(const QVector<bool>& checked);

// The rating panel's move-after choice: the first checked entry from
// position 1 on gives `set` and its position minus 1; entry 0 does not count.
struct MoveAfterChoice {
  bool set = false;
  int index = 0;
};
MoveAfterChoice moveAfterChoice(const QVector<bool>& checked);

// The image index to store as "lastImageIndex": the shown image's when it
// is 0 or more, else the one remembered at start when 0 or more; none
// leaves the stored value as it is.
std::optional<int> imageIndexToStore(int current, int remembered);
