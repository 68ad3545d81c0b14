#pragma once
// The display options of one thumbnail view and everything derived from
// them: thumbnail size and shape, which captions and badges a cell shows
// and where, the caption font, the badge icons, the theme colours, the size
// of one cell and the menus through which the user changes them. The grid
// and the filmstrip each have one.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "thumbnails/base/thumb_layout.h"

class KMO_Settings;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;
struct kmo_fontinfo_t;

class thumb_params_t : public QObject {
  Q_OBJECT

 public:
  // Options at their defaults, then the caption font and the menus.
  thumb_params_t(bool largeSizes, bool topMenu, int hMargin, int vMargin, QWidget* parent = nullptr);
  ~thumb_params_t() override;

  // Builds the menus and their actions; with `topMenu` they all hang in one
  // top menu.
  void makeMenu(bool largeSizes, bool topMenu);
  // Reads the options from the group "LastUsed" under the keys starting
  // with `keyPrefix`, checks the matching actions and recomputes the font
  // and icons.
  void initFromSettings(KMO_Settings& settings, int defaultWidth, const QString& keyPrefix,
                        int defaultExifDisplay, int defaultShowLocked);
  // Theme colours, menu style sheet, interface font and caption size (0 or
  // less: automatic at the interface font's size) after a style change.
  void applyStyle(const QHash<QString, QString>& theme, const QString& menuStyleSheet,
                  const kmo_fontinfo_t& font, int fontSize, bool isGrid);
  void setFontParams();
  void setupIcons();

  // The size of one cell.
  int itemWidth() const;
  QSize itemSize() const;
  // A display name shortened for a caption, `reserve` pixels kept free.
  QString cutFileName(const QString& name, int reserve) const;
  // The tooltip text of a cell; empty shows no tooltip.
  QString getTooltip(const QModelIndex& index) const;
  // The layout inputs of a cell, as the size arithmetic takes them.
  kmo_cell_layout_t cellLayout() const;

  int useSecondThumbnail = 0;
  int hMargin;
  int vMargin;
  QStringList colors;
  QFont font;
  QFontMetrics metrics;
  int lineHeight = 0;
  int fontSize = 8;
  bool autoFontSize = true;
  QPixmap loadingPixmap;
  int filenamesMode = 1;
  int ratingMode = 1;
  QSize thumbnailBox{150, 100};
  bool square = false;
  int thumbnailWidth = 150;
  QPixmap starContour;
  QPixmap starFillBlack;
  QPixmap starContourWhite;
  QPixmap starFill;
  QPixmap padlock;
  QPixmap noEntry;
  uint32_t tooltipFlags = 0;
  bool showIcons = true;
  int exifFields = 2;
  int exifDisplay = 0;
  bool showLocked = false;

  QActionGroup* filenamesGroup = nullptr;
  QActionGroup* exifFieldsGroup = nullptr;
  QActionGroup* exifDisplayGroup = nullptr;
  QActionGroup* sizeGroup = nullptr;
  QActionGroup* ratingGroup = nullptr;

  QMenu* topMenu = nullptr;
  QMenu* sizeMenu = nullptr;
  QMenu* ratingMenu = nullptr;
  QMenu* filenamesMenu = nullptr;
  QMenu* exifMenu = nullptr;
  QMenu* tooltipsMenu = nullptr;

  QList<QAction*> sizeActions;
  QList<QAction*> ratingActions;
  QList<QAction*> filenamesActions;
  QList<QAction*> exifFieldsActions;
  QList<QAction*> exifDisplayActions;

  QAction* lockedAction = nullptr;
  QAction* squareAction = nullptr;
  QAction* displayIconAction = nullptr;

  QList<QAction*> tooltipActions;

 public slots:
  void changeThumbSize();
  void changeSquare();
  void changeDisplayIcon();
  void changeShowFilenames();
  void changeShowRating();
  void changeExifMode();
  void changeExifDisplay();
  void changeShowToolTips();
  void changeLockedDisplay();

 signals:
  // A caption or badge option changed.
  void paramsChanged();
  // The thumbnail box or the font changed.
  void sizeChanged();
};
