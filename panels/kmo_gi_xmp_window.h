#pragma once
// The "XMP Metadata" side panel: rating buttons (reject, clear, one to five
// stars) and colour-label buttons for the current image, and its XMP/IPTC
// title and description, which a double-click asks to edit. It holds no
// file data: the owner pushes the current values in and receives the
// user's choices as signals.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <QIcon>

#include "panels/kmo_dock_widget.h"
#include "thumbnails/base/selection_stats_same.h"

class KMO_DBLC_Label;
class QActionGroup;
class QGridLayout;
class QPushButton;
class QVBoxLayout;

// One row of the colour-label table: label value, display name and four
// colours as "#RRGGBB".
struct kmo_label_colors_t {
  int label;
  const char* name;
  const char* colors[4];
};

// The alpha of the label buttons' colours over a panel background (a colour
// name): 210 + its red / 6, 210 when it does not parse.
int labelButtonAlpha(const QString& panelBackground);

class KMO_GI_XMPWindow : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_GI_XMPWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                   const QStringList& labelNames, bool showReject, bool readOnly, int titleLines,
                   int descriptionLines, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_GI_XMPWindow() override;

  // The row of a label, the number clamped to 0..5.
  static const kmo_label_colors_t& getLabelColors(int label);
  // The four colours of that row, in table order.
  static QStringList getColorForLabel(int label);
  // Icons, button style sheets and sizes from the style table and the
  // panel font; tone is the interface background's grey level (119 or
  // more: dark icons for a light interface).
  void setTemplate(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, int tone);

  // -1 rejected, 0 none, 1..5 the highest checked star.
  int getRating() const;
  // Checks the reject button for -1 and the stars up to `rating`; does
  // nothing for the value last shown unless forced.
  void setRating(int rating, bool force);
  int getLabel() const;
  void setLabel(int label, bool force);
  // Redraws the title and description lines from their texts and the
  // batch state.
  void updateLabels();
  // Enables or disables the buttons; disabling with clear also empties
  // the panel and forgets the values last shown.
  void enableDisable(bool enable, bool clear);
  // Batch mode shows what the checked files share and what a click will
  // change; conflict disables changing them.
  void setBatchMode(bool on, int fileCount, bool conflict, const selectionStatsSame& same);
  void setToolTipsAndRatingButton(bool showReject, bool readOnly, const QStringList& labelNames);
  // The line counts of the title and description (0 hides the line, 1..3).
  void setTitleLines(int lines);
  void setDescriptionLines(int lines);
  // The stored choices: the move-after entry (index + 1 when set, else
  // "Do not move") and the title and description line counts.
  void restoreMoveAfter(bool moveAfterSet, int index);
  void restoreTitleMode(int mode) { setTitleLines(mode); }
  void restoreDescriptionMode(int mode) { setDescriptionLines(mode); }
  Q_INVOKABLE int titlHeight() const;
  Q_INVOKABLE int descHeight() const;
  // Re-fits the title and description lines to their line counts.
  void dockMayChanged() override;

  QWidget* buttonArea = nullptr;
  QWidget* mainWidget = nullptr;
  QGridLayout* buttonGrid = nullptr;
  QVBoxLayout* mainLayout = nullptr;
  QVector<QPushButton*> ratingButtons;  // reject, clear, five stars
  QVector<QPushButton*> labelButtons;   // clear, five labels
  int sampleWidth = 0;
  int buttonUnit = 0;
  int lineHeight = 0;
  QVector<QAction*> moveAfterActions;   // "Move to next file after" entries
  QMenu* moveAfterMenu = nullptr;
  QActionGroup* moveAfterGroup = nullptr;
  QMenu* descriptionMenu = nullptr;     // "Show Description"
  QMenu* titleMenu = nullptr;           // "Show Title"
  QActionGroup* descriptionGroup = nullptr;
  QActionGroup* titleGroup = nullptr;
  QVector<QAction*> titleActions;        // "Do not show", 1, 2, 3 lines
  QVector<QAction*> descriptionActions;  // the same for the description
  QString titleText;
  QString descriptionText;
  KMO_DBLC_Label* titleLine = nullptr;
  KMO_DBLC_Label* descriptionLine = nullptr;
  QIcon starIcon;
  QIcon boldAsteriskIcon;
  QIcon asteriskIcon;
  int shownRating = -10;  // -10: nothing shown yet
  int shownLabel = -10;

 signals:
  void ratingChanged(int rating);
  void labelChanged(int label);
  void iptcEditRequestTitle();
  void iptcEditRequestDesc();

 public slots:
  void processRatingButton(bool checked);
  void processLabelButton(bool checked);
  void changeT();
  void changeD();

 private:
  void buildButtons();
  void buildMenus(int titleLines, int descriptionLines);
  void buildLines();
};
