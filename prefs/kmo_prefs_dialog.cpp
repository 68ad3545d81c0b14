#include "prefs/kmo_prefs_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// A sub-section title shows a corner and an arrow before its name.
QString subSection(const char* name) {
  return QStringLiteral("%1%2 %3").arg(QChar(0x2514)).arg(QChar(0x25B6)).arg(QLatin1String(name));
}

}  // namespace

const QStringList KMO_Prefs_Dialog::sections = {
    QStringLiteral("File Handling"),   subSection("File operations"),
    subSection("Removable media"),     subSection("File formats"),
    subSection("Special browse modes"), QStringLiteral("XMP"),
    subSection("Ratings & labels"),    subSection("Exposure, Contrast, WB"),
    QStringLiteral("Interface"),       subSection("Panels"),
    subSection("Zoom"),                subSection("Grid view"),
    subSection("Selection"),           subSection("Multi-window mode"),
    QStringLiteral("Image Display"),   subSection("Exposure"),
    subSection("White Balance"),       subSection("Sharpening/Other"),
    QStringLiteral("Color Management"), QStringLiteral("GPU Processing"),
    QStringLiteral("External Editors"), QStringLiteral("Performance"),
    subSection("Thumbnail cache"),     subSection("Slow media"),
    QStringLiteral("Other"),
};

KMO_Prefs_Dialog::KMO_Prefs_Dialog(QWidget* parent)
    : QDialog(parent), defaultMetrics(font()), defaultPointSize(font().pointSize()) {
  auto* grid = new QGridLayout(this);
  setWindowTitle(tr("Kelmora Preferences"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  pageStack = new QStackedWidget(this);
  sectionList = new QListWidget(this);
  sectionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sectionList->setTextElideMode(Qt::ElideNone);
  grid->addWidget(sectionList, 0, 0);
  grid->addWidget(pageStack, 0, 1);
  buildSections();
  sectionList->setCurrentRow(0);
  connect(sectionList, &QListWidget::currentRowChanged, pageStack, &QStackedWidget::setCurrentIndex);
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, this);
  grid->addWidget(buttonBox, 2, 0, 1, 2);
  Constructor_other();
  connect(buttonBox, &QDialogButtonBox::clicked, this, &KMO_Prefs_Dialog::buttonBoxClicked);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

KMO_Prefs_Dialog::~KMO_Prefs_Dialog() = default;

void KMO_Prefs_Dialog::buildSections() {
  for (const QString& title : sections) {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    pages << page;
    pageLayouts << layout;
    pageStack->addWidget(page);
    sectionList->addItem(title);
  }
}

void KMO_Prefs_Dialog::Constructor_other() {
  QGridLayout* layout = pageLayouts.at(otherSection);
  QWidget* page = pages.at(otherSection);
  simpleFoldersBox = new QCheckBox(tr("Use reduced Folders panel functions"), page);
  simpleFoldersBox->setObjectName(QStringLiteral("SimpleFoldersHandling"));
  restartNote = new QLabel(tr("<i>This change will take effect after program restart</i>"), page);
  restartNote->setVisible(false);
  foldersAutoRefreshBox = new QCheckBox(tr("Refresh folders tree after file copy or move"), page);
  foldersAutoRefreshBox->setObjectName(QStringLiteral("FoldersAutoRefresh"));
  layout->addWidget(simpleFoldersBox, 7, 0, 1, 3);
  layout->addWidget(restartNote, 8, 0, 1, 3);
  layout->addWidget(foldersAutoRefreshBox, 9, 0, 1, 3);
  layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 14, 4);
  connect(simpleFoldersBox, &QCheckBox::toggled, this, &KMO_Prefs_Dialog::SimpleFoldersHandlingMessageEnabler);
}

void KMO_Prefs_Dialog::SimpleFoldersHandlingMessageEnabler() {
  const bool checked = simpleFoldersBox->isChecked();
  restartNote->setVisible(checked != simpleFoldersBox->property("startvalue").toBool());
  foldersAutoRefreshBox->setEnabled(!checked);
}

void KMO_Prefs_Dialog::setGraphicsCaps(int caps, bool sharpening_, const QString& renderer_) {
  shaderCaps = caps;
  sharpening = sharpening_;
  renderer = renderer_;
}

void KMO_Prefs_Dialog::initControls() {
  // Loaded without their signals: the restart note changes only when the
  // user toggles the box.
  const std::pair<QCheckBox*, const char*> boxes[] = {{simpleFoldersBox, "SimpleFoldersHandling"},
                                                      {foldersAutoRefreshBox, "FoldersAutoRefresh"}};
  for (const auto& [box, key] : boxes) {
    const bool blocked = box->blockSignals(true);
    box->setChecked(prefs.ints.value(QLatin1String(key), 0) > 0);
    box->blockSignals(blocked);
  }
}

void KMO_Prefs_Dialog::controls2data() {
  prefs.setInt(QStringLiteral("SimpleFoldersHandling"), simpleFoldersBox->isChecked() ? 1 : 0);
  prefs.setInt(QStringLiteral("FoldersAutoRefresh"), foldersAutoRefreshBox->isChecked() ? 1 : 0);
}

int KMO_Prefs_Dialog::exec() {
  initControls();
  return QDialog::exec();
}

void KMO_Prefs_Dialog::buttonBoxClicked(QAbstractButton* button) {
  switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Cancel:
      reject();
      break;
    case QDialogButtonBox::Ok:
      controls2data();
      accept();
      break;
    default:
      break;
  }
}
