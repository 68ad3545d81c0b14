#pragma once
// KMO_ShortcutsEditGroup: the content of one chapter page of the shortcut
// editor. Each line is an action's title label and its buttons: add "[+]",
// then for each trigger its button and its remove button "[x]". The buttons
// carry the line, chapter, trigger index, action id, mode, description and
// flags as properties; pressing one runs the capture or the removal.
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <vector>

class KMO_ShortcutItem;
class KMO_ShortcutsEditor;
class QGridLayout;
class QLabel;
class QPushButton;

class KMO_ShortcutsEditGroup : public QWidget {
  Q_OBJECT
 public:
  // Button modes, the "mode" property.
  enum Mode { Replace = 1, Add = 2, Remove = 3 };

  KMO_ShortcutsEditGroup(KMO_ShortcutsEditor* editor, int chapter, QWidget* parent);
  ~KMO_ShortcutsEditGroup() override;

  // A new line for the action: its label (entered in `labels`) and buttons.
  int addLine(const QString& id, const KMO_ShortcutItem& item, QMap<QString, QLabel*>& labels);
  void addLineButtons(int line, const QString& id, const KMO_ShortcutItem& item);
  void refreshLine(int line, const QString& id, const KMO_ShortcutItem& item);
  // Enables or disables every button of the line but the remove buttons.
  void changeXMPReject(int line, bool enabled);
  // Keeps the lines at the top of the page.
  void addSpacer();

  std::vector<QList<QPushButton*>> rows;
  int chapter = 0;
  int lineCount = 0;
  KMO_ShortcutsEditor* editor = nullptr;
  QGridLayout* layout = nullptr;

 public slots:
  void runEditor();
};

// Sets the properties every button of a line carries.
void setprop(QPushButton* button, int line, int chapter, int item, const QString& id, int mode,
             const QString& description, unsigned flags);
