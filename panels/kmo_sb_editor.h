#pragma once
// The dialog in which the user chooses, per bottom-bar item, whether it is
// always shown, shown if it fits or hidden, and how wide the text labels
// may be. Its radio buttons and combo box are its whole state.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QGridLayout;

class KMO_SB_Editor : public QDialog {
  Q_OBJECT

 public:
  KMO_SB_Editor(const QHash<QString, QVariant>& settings, QWidget* parent);

  // Checks each item's radio button for its mode (hide for absent and
  // unknown modes) and selects the text-width behaviour.
  void setDialogValues(const QHash<QString, QVariant>& settings);
  // The settings the dialog shows: every item's mode and the behaviour.
  QHash<QString, QVariant> getResult() const;

  QGridLayout* outerLayout = nullptr;
  QAbstractButton* defaultsButton = nullptr;

 public slots:
  // The "Defaults" button shows the default settings; the dialog stays open.
  void defaults(QAbstractButton* button);
};

// Runs the editor over `settings` (modal, with the dialog style sheet);
// on OK replaces them with the result and returns true. `run` executes the
// dialog and returns its result code (QDialog::exec when empty).
bool editStatusBarSettings(QHash<QString, QVariant>& settings, QWidget* parent, const QString& dialogStyleSheet,
                           const std::function<int(KMO_SB_Editor&)>& run = {});
