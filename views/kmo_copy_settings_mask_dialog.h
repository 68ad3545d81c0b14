#pragma once
// The small frameless popup of a secondary window's title bar that lets the
// user pick which groups of processing settings (exposure, white balance,
// contrast) to copy from that window to the main window. The boxes keep the
// user's last choice: one dialog per title bar is reused for every use.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDialogButtonBox;
class QResizeEvent;
class QVBoxLayout;

// The names of the setting groups, in the order of their bits in a
// copy-settings mask: 1 exposure, 2 white balance, 4 contrast; 255 means
// all groups.
extern const QStringList copy_settings_names;

class KMO_CopySettingsMaskDialog : public QDialog {
  Q_OBJECT
 public:
  explicit KMO_CopySettingsMaskDialog(QWidget* parent);

  // Bit i set for every checked box i.
  unsigned bmask() const;
  // Runs the dialog modally: 1 accepted, 0 rejected.
  int exec() override;
  // The dialog style sheet ("IPTCDialogdialogStyle"), the button style
  // ("DialogbuttonStyle"), the spacing and the corner radius for a font
  // size.
  void applyStyle(const QHash<QString, QString>& dialogStyles, int fontSize);

  QVBoxLayout* vlayout;
  QList<QCheckBox*> boxes;
  QDialogButtonBox* buttonBox;
  int cornerRadius = 0;  // pixels

 protected:
  // Shapes the dialog as a rounded rectangle.
  void resizeEvent(QResizeEvent* event) override;
};
