// The menus of the display options, reading them from the settings and the
// slots that follow the user's choices.
#include <QAction>
#include <QActionGroup>
#include <QDebug>
#include <QMenu>

#include "thumbnails/thumb_params.h"
#include "vocab/kmo_settings.h"

namespace {

// The position of a text is also its number: makeMenu puts the index into the action's data,
// storeChoice copies it into the member, and initFromSettings reads it back from the settings.
// Reordering the texts would therefore change what saved values mean. File names and rating share
// this list, and changeDisplayIcon relies on 1 being "Below thumbnail" and 2 being "Overlay".
const char* const placementChoices[3] = {"Do not show", "Below thumbnail", "Overlay"};
const char* const exifLineChoices[5] = {" Exposure: shutter/aperture", " Exposure extended: +ISO, Correction",
                                        " EXIF timestamp", " Camera make/model", " Image size"};
const char* const exifPlaceChoices[3] = {" Do not show", " Above thumbnail", " Overlay"};
const char* const tooltipChoices[6] = {"Filename",           "Title (IPTC/XMP)", "Description (IPTC/XMP)",
                                       "EXIF Shooting info", "EXIF Date",        "Camera Model"};

// The slot hangs on triggered, which Qt emits for a user's choice but not for setChecked. That
// lets checkByNumber bring the menus in line with the members without running the slots. The group
// is exclusive by default, so choosing one entry unchecks the former one.
QAction* addChoice(QMenu* menu, QActionGroup* group, const QString& text, int number, thumb_params_t* params,
                   void (thumb_params_t::*slot)()) {
  QAction* action = menu->addAction(text);
  action->setCheckable(true);
  action->setData(number);
  group->addAction(action);
  QObject::connect(action, &QAction::triggered, params, slot);
  return action;
}

QAction* addHeading(QMenu* menu, const char* text) {
  QAction* action = menu->addAction(QString::fromLatin1(text));
  action->setEnabled(false);
  return action;
}

// Checks the choice whose number is `value`, and no choice when none has it.
void checkByNumber(const QList<QAction*>& actions, int value) {
  for (QAction* action : actions) action->setChecked(action->data().toInt() == value);
}

// Gives nullptr when no action carries the number, which setEnabledNumbered takes as nothing to
// do.
QAction* choiceNumbered(const QList<QAction*>& actions, int value) {
  for (QAction* action : actions)
    if (action->data().toInt() == value) return action;
  return nullptr;
}

void setEnabledNumbered(const QList<QAction*>& actions, int value, bool enabled) {
  if (QAction* action = choiceNumbered(actions, value)) action->setEnabled(enabled);
}

}  // namespace

// Has to run before initFromSettings, which uses the actions created here without testing them.
// The check marks set here show the members' present values and are set again once the settings
// are read.
void thumb_params_t::makeMenu(bool largeSizes, bool withTopMenu) {
  filenamesGroup = new QActionGroup(this);
  exifFieldsGroup = new QActionGroup(this);
  exifDisplayGroup = new QActionGroup(this);
  sizeGroup = new QActionGroup(this);
  ratingGroup = new QActionGroup(this);

  filenamesMenu = new QMenu(QStringLiteral("Show filenames"));
  for (int i = 0; i < 3; ++i)
    filenamesActions << addChoice(filenamesMenu, filenamesGroup, QString::fromLatin1(placementChoices[i]), i,
                                  this, &thumb_params_t::changeShowFilenames);
  checkByNumber(filenamesActions, filenamesMode);

  ratingMenu = new QMenu(QStringLiteral("Show Rating/Label"));
  for (int i = 0; i < 3; ++i)
    ratingActions << addChoice(ratingMenu, ratingGroup, QString::fromLatin1(placementChoices[i]), i, this,
                               &thumb_params_t::changeShowRating);
  checkByNumber(ratingActions, ratingMode);

  exifMenu = new QMenu(QStringLiteral("Show EXIF data"));
  addHeading(exifMenu, "Data to display");
  for (int i = 0; i < 5; ++i)
    exifFieldsActions << addChoice(exifMenu, exifFieldsGroup, QString::fromLatin1(exifLineChoices[i]), i,
                                   this, &thumb_params_t::changeExifMode);
  exifMenu->addSeparator();
  addHeading(exifMenu, "Display at");
  for (int i = 0; i < 3; ++i)
    exifDisplayActions << addChoice(exifMenu, exifDisplayGroup, QString::fromLatin1(exifPlaceChoices[i]), i,
                                    this, &thumb_params_t::changeExifDisplay);
  // A provisional mark in each of the two EXIF groups; initFromSettings replaces both with the
  // entries matching exifFields and exifDisplay.
  exifFieldsActions.first()->setChecked(true);
  exifDisplayActions.first()->setChecked(true);

  lockedAction = new QAction(QStringLiteral("Show Locked/Read-only status"), this);
  lockedAction->setCheckable(true);
  lockedAction->setChecked(showLocked);
  // Unlike the other entries this one uses toggled, which also fires when code calls setChecked.
  // changeLockedDisplay compares with showLocked first, so a programmatic change that follows the
  // member emits nothing.
  connect(lockedAction, &QAction::toggled, this, &thumb_params_t::changeLockedDisplay);

  sizeMenu = new QMenu(QStringLiteral("Thumbnail size"));
  // Here the number attached to an action is the width in pixels itself, not a position in a list,
  // so checkByNumber can be given thumbnailWidth directly.
  for (int size : kmo_thumb_size_choices(largeSizes))
    sizeActions << addChoice(sizeMenu, sizeGroup, QStringLiteral("%1 px").arg(size), size, this,
                             &thumb_params_t::changeThumbSize);
  checkByNumber(sizeActions, thumbnailWidth);
  sizeMenu->addSeparator();
  squareAction = sizeMenu->addAction(QStringLiteral("More space for vertical images"));
  squareAction->setCheckable(true);
  squareAction->setChecked(square);
  connect(squareAction, &QAction::triggered, this, &thumb_params_t::changeSquare);
  sizeMenu->addSeparator();
  displayIconAction = sizeMenu->addAction(QStringLiteral("Display Thumbnails"));
  displayIconAction->setCheckable(true);
  displayIconAction->setChecked(showIcons);
  connect(displayIconAction, &QAction::triggered, this, &thumb_params_t::changeDisplayIcon);

  tooltipsMenu = new QMenu(QStringLiteral("Tooltips"));
  for (int i = 0; i < 6; ++i) {
    QAction* action = tooltipsMenu->addAction(QString::fromLatin1(tooltipChoices[i]));
    action->setCheckable(true);
    action->setData(i);
    // Bit i stands for entry i: flags of 7 (binary 111) check the first three texts, "Filename" to
    // "Description (IPTC/XMP)". There is no action group, so several entries can be checked at
    // once.
    action->setChecked(tooltipFlags & (1u << i));
    connect(action, &QAction::triggered, this, &thumb_params_t::changeShowToolTips);
    tooltipActions << action;
  }

  if (!withTopMenu) return;
  topMenu = new QMenu();
  topMenu->addMenu(filenamesMenu);
  topMenu->addMenu(ratingMenu);
  topMenu->addMenu(exifMenu);
  topMenu->addAction(lockedAction);
  topMenu->addMenu(sizeMenu);
  topMenu->addMenu(tooltipsMenu);
}

// Works in three steps whose order matters: all members are read first, then the check marks are
// set from them, and last changeDisplayIcon adapts the modes to the icon setting. The prefix goes
// before each key, so several option sets can share the one settings group.
void thumb_params_t::initFromSettings(KMO_Settings& settings, int defaultWidth, const QString& keyPrefix,
                                      int defaultExifDisplay, int defaultShowLocked) {
  const QString group = QStringLiteral("LastUsed");
  // beginGroup nests, so entering the group a second time would look up the keys one level too
  // deep. The group is left at the end only if it was entered here, and the caller finds its own
  // group unchanged.
  const bool enter = settings.group() != group;
  if (enter) settings.beginGroup(group);
  const QString& p = keyPrefix;
  showLocked = settings.value(p + "ShowLocked", defaultShowLocked != 0).toBool();
  thumbnailWidth = settings.value(p + "ThumbnailWidth", defaultWidth).toInt();
  // Widths up to 19 are refused and 20 is the smallest one kept. Text that is not a number is
  // caught too, because toInt then gives 0.
  if (thumbnailWidth <= 19) thumbnailWidth = defaultWidth;
  square = settings.value(p + "ThumbnailSquare", false).toBool();
  // The box is derived from the width and the square flag, so it is computed after both are final.
  thumbnailBox = kmo_thumb_box(thumbnailWidth, square);
  showIcons = settings.value(p + "ShowIcons", true).toBool();
  filenamesMode = settings.value(p + "Filenames", 1).toInt();
  // Without a stored value the rating is overlaid (2) on small cells and put below (1) on others.
  // The test uses the default width, not the stored one: a default of 100 gives 2 even if the user
  // has enlarged the thumbnails to 200.
  ratingMode = settings.value(p + "Rating", defaultWidth < 150 ? 2 : 1).toInt();
  tooltipFlags = settings.value(p + "TooltipMode", 7u).toUInt();
  exifFields = int(settings.value(p + "ExifFields", 2u).toUInt());
  exifDisplay = int(settings.value(p + "ExifDisplay", unsigned(defaultExifDisplay)).toUInt());
  if (enter) settings.endGroup();

  // This fires toggled when the mark changes, but showLocked already holds the new value, so
  // changeLockedDisplay returns without a signal.
  lockedAction->setChecked(showLocked);
  checkByNumber(sizeActions, thumbnailWidth);
  squareAction->setChecked(square);
  displayIconAction->setChecked(showIcons);
  checkByNumber(filenamesActions, filenamesMode);
  checkByNumber(ratingActions, ratingMode);
  checkByNumber(exifFieldsActions, exifFields);
  checkByNumber(exifDisplayActions, exifDisplay);
  for (int i = 0; i < tooltipActions.size(); ++i) tooltipActions[i]->setChecked(tooltipFlags & (1u << i));

  // Reads showIcons back from displayIconAction, so it must come after that action's setChecked.
  // It also corrects stored modes that need a thumbnail, such as an overlaid rating while icons
  // are off.
  changeDisplayIcon();
  setFontParams();
  setupIcons();
}

// The width comes from the action that sent the signal; called directly, with no sender, it does
// nothing.
void thumb_params_t::changeThumbSize() {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action) return;
  const int width = action->data().toInt();
  const QSize box = kmo_thumb_box(width, square);
  qDebug() << "Manual thumbnail size change to" << box;
  // Boxes are compared rather than widths, so choosing the present size again skips the rebuilding
  // of fonts and icons and the new layout.
  if (box == thumbnailBox) return;
  thumbnailWidth = width;
  thumbnailBox = box;
  setFontParams();
  setupIcons();
  emit sizeChanged();
}

void thumb_params_t::changeSquare() {
  const bool checked = squareAction->isChecked();
  const QSize box = kmo_thumb_box(thumbnailWidth, checked);
  if (box == thumbnailBox) return;
  square = checked;
  thumbnailBox = box;
  setFontParams();
  setupIcons();
  emit sizeChanged();
}

void thumb_params_t::changeDisplayIcon() {
  showIcons = displayIconAction->isChecked();
  for (QAction* action : sizeActions) action->setEnabled(showIcons);
  if (!showIcons) {
    // Without thumbnails there is nothing to lay a caption over: overlaid
    // texts move below, and a hidden name comes back (it is all a cell shows).
    if (filenamesMode == 0 || filenamesMode == 2) filenamesMode = 1;
    if (ratingMode == 2) ratingMode = 1;
    if (exifDisplay == 2) exifDisplay = 1;
    checkByNumber(filenamesActions, filenamesMode);
    checkByNumber(ratingActions, ratingMode);
    checkByNumber(exifDisplayActions, exifDisplay);
  }
  // With icons off only "Below thumbnail" stays selectable for the names, so they can't be hidden.
  // Rating and EXIF data lose just their overlay entry and may still be hidden.
  for (QAction* action : filenamesActions) action->setEnabled(showIcons || action->data().toInt() == 1);
  setEnabledNumbered(ratingActions, 2, showIcons);
  setEnabledNumbered(exifDisplayActions, 2, showIcons);
  squareAction->setEnabled(showIcons);
  emit sizeChanged();
}

// Shared body of the exclusive-choice slots: the caller passes the member its menu controls. It
// must run inside a slot started by a signal, because sender() is null otherwise. The result tells
// whether the member changed.
bool thumb_params_t::storeChoice(int& member) {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action) return false;
  const int number = action->data().toInt();
  // Clicking the entry already checked still fires triggered; this keeps it from causing a
  // needless paramsChanged.
  if (number == member) return false;
  member = number;
  emit paramsChanged();
  return true;
}

void thumb_params_t::changeShowFilenames() {
  storeChoice(filenamesMode);
}
void thumb_params_t::changeShowRating() {
  storeChoice(ratingMode);
}
void thumb_params_t::changeExifMode() {
  storeChoice(exifFields);
}
void thumb_params_t::changeExifDisplay() {
  storeChoice(exifDisplay);
}

void thumb_params_t::changeLockedDisplay() {
  const bool checked = lockedAction->isChecked();
  if (checked == showLocked) return;
  showLocked = checked;
  emit paramsChanged();
}

void thumb_params_t::changeShowToolTips() {
  // The mask is rebuilt from all the entries instead of flipping one bit, so the sender doesn't
  // matter. With entries 0 and 3 checked it becomes 1 + 8 = 9.
  uint32_t flags = 0;
  for (int i = 0; i < tooltipActions.size(); ++i)
    if (tooltipActions[i]->isChecked()) flags |= 1u << i;
  if (flags == tooltipFlags) return;
  tooltipFlags = flags;
  emit paramsChanged();
}
