#pragma once
// KMO_ShortcutsEditor: the modal dialog in which the user edits the
// triggers of every action, one page per help chapter, one line per action
// with a button per trigger. It works on its own copy of the registry; the
// caller takes the copy back after OK. A trigger bound elsewhere is moved
// after a question, refused when it is fixed there, and moved silently from
// an action whose feature is switched off. The layout can be restored to the
// defaults and written to or read from a text file.
#include <QDialog>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

#include <memory>

#include "shortcuts/base/kmo_shortcuts.h"
#include "shortcuts/shortcut_editor_asks.h"

class KMO_ShortcutsEditGroup;
class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QScrollArea;
class QStackedWidget;

class KMO_ShortcutsEditor : public QDialog {
  Q_OBJECT
 public:
  KMO_ShortcutsEditor(const KMO_Shortcuts& shortcuts, const QRect& geometry, unsigned featureMask, bool fixShift,
                      QWidget* parent);
  ~KMO_ShortcutsEditor() override;

  // Replaces the edited copy with `shortcuts` and rebuilds every line.
  void setShortcuts(const KMO_Shortcuts& shortcuts);
  // Takes the style sheet and places the window at the stored geometry when
  // it is plausible for the font size, else sets the minimum size.
  void setStyle(const QString& styleSheet, int fontSize);

  // Every action takes the default triggers; every line is rebuilt.
  void defaults();
  void refreshAll();
  // Label texts and the XMP reject marking of the lines.
  void refreshLabels();

  // Editing one action's triggers. `line` and `chapter` only say which line
  // to rebuild; out of range, no line is rebuilt.
  void prependKey(const QString& id, int line, int chapter, const KMO_UserEvent& event);
  void replaceKey(const QString& id, int line, int chapter, int index, const KMO_UserEvent& event);
  void removeKey(const QString& id, int line, int chapter, int index);
  // Frees `event` from the action holding it, after asking when that action
  // is shown; false when the trigger stays where it is.
  bool clearOldKey(const KMO_UserEvent& event, const QString& newOwner, unsigned features);

  // The "Export" and "Load" buttons.
  void saveToFile();
  void loadFromFile();

  // Whether the action takes part under the enabled features.
  bool available(const KMO_ShortcutItem& item) const;

  KMO_Shortcuts shortcuts;         // the registry being edited
  KMO_Shortcuts defaultShortcuts;  // the table's defaults, for Restore Defaults
  QGridLayout* layout = nullptr;
  QStackedWidget* chapterPages = nullptr;
  QListWidget* chapterList = nullptr;
  QList<KMO_ShortcutsEditGroup*> groups;  // one per help chapter
  QList<QScrollArea*> scrollAreas;        // one per help chapter
  QCheckBox* fixShiftBox = nullptr;
  QDialogButtonBox* buttonBox = nullptr;
  QMap<QString, int> lineOfAction;
  QMap<QString, QLabel*> labelOfAction;
  bool xmpRejectEnabled = true;
  unsigned enabledFeatures = 0;
  QRect savedGeometry;
  // The questions and the capture; tests replace them.
  std::shared_ptr<KMO_ShortcutEditorAsks> asks;

 public slots:
  // Renews the labels, then runs the modal loop: 1 after OK, 0 otherwise.
  int exec() override;
  void buttonBoxClicked(QAbstractButton* button);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Rebuilds the line of `id` when it has one in a valid group.
  void refreshActionLine(const QString& id, int line, int chapter);
  bool validChapter(int chapter) const { return chapter >= 0 && chapter < groups.size(); }
};
