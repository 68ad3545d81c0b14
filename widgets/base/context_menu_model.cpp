/*
 * Turns a snapshot of the window's state into a tree of menu entries, and that tree into text
 * lines. Building first settles whether the menu is for the checked files or for one row, then
 * appends the sections from top to bottom. Helpers filter lists of action ids against the registry
 * snapshot and copy the text and state of what passes. An entry's data is the action id the
 * dispatcher compares, or the folder path for a favourite.
 */
#include "widgets/base/context_menu_model.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <initializer_list>

namespace context_menu {
namespace {

using id_list = std::initializer_list<const char*>;

// The order in these lists is the order in the menu. Some callers also address entries by
// position, so moving an id can shift a separator or change which entry is skipped.
const id_list rotateIds = {"Rotate_90_CCW", "Rotate_90_CW", "Rotate_180", "FlipVertical", "FlipHorizontal"};
const id_list batchRotateIds = {"BatchRotate_90_CCW", "BatchRotate_90_CW", "BatchRotate_180",
                                "BatchFlipVertical", "BatchFlipHorizontal"};
// The reject entry has to stay first: it is left out by starting the list at position 1.
const id_list ratingIds = {"XMPRReject", "XMPNoRating", "XmpRating1",     "XmpRating2",   "XmpRating3",
                           "XmpRating4", "XmpRating5",  "XmpRatingMinus", "XmpRatingPlus"};
const id_list batchRatingIds = {"Batch_XMPRReject", "Batch_XMPNoRating",    "Batch_XmpRating1",
                                "Batch_XmpRating2", "Batch_XmpRating3",     "Batch_XmpRating4",
                                "Batch_XmpRating5", "Batch_XmpRatingMinus", "Batch_XmpRatingPlus"};
const id_list labelIds = {"XMPNoLabel",       "XMPLabelSelect", "XMPLabelSecond",
                          "XMPLabelApproved", "XMPLabelReview", "XMPLabelToDo"};
const id_list batchLabelIds = {"Batch_XMPNoLabel",       "Batch_XMPLabelSelect", "Batch_XMPLabelSecond",
                               "Batch_XMPLabelApproved", "Batch_XMPLabelReview", "Batch_XMPLabelToDo"};
// The folder chooser and the subfolder entry hold positions 0 and 1, each followed by a separator
// when shown; the same-folder destinations come after them.
const id_list moveIds = {"MoveToFolder",      "MoveToSubFolder",   "MoveToSameFolder", "MoveToSameFolder2",
                         "MoveToSameFolder3", "MoveToSameFolder4", "MoveToSameFolder5"};
const id_list batchMoveIds = {"BatchMoveToFolder",      "BatchMoveToSubFolder",   "BatchMoveToSameFolder",
                              "BatchMoveToSameFolder2", "BatchMoveToSameFolder3", "BatchMoveToSameFolder4",
                              "BatchMoveToSameFolder5"};
const id_list copyIds = {"CopyToFolder",      "CopyToSubFolder",   "CopyToSameFolder", "CopyToSameFolder2",
                         "CopyToSameFolder3", "CopyToSameFolder4", "CopyToSameFolder5"};
const id_list batchCopyIds = {"BatchCopyToFolder",      "BatchCopyToSubFolder",   "BatchCopyToSameFolder",
                              "BatchCopyToSameFolder2", "BatchCopyToSameFolder3", "BatchCopyToSameFolder4",
                              "BatchCopyToSameFolder5"};
const id_list programIds = {"ExternalProg1", "ExternalProg2",  "ExternalProg3",    "ExternalProg4",
                            "ExternalProg5", "ExternalProg6",  "ExternalProg7",    "ExternalProg8",
                            "ExternalProg9", "ExternalProg10", "ExternalCustomize"};
const id_list batchProgramIds = {"Batch_ExternalProg1",  "Batch_ExternalProg2",   "Batch_ExternalProg3",
                                 "Batch_ExternalProg4",  "Batch_ExternalProg5",   "Batch_ExternalProg6",
                                 "Batch_ExternalProg7",  "Batch_ExternalProg8",   "Batch_ExternalProg9",
                                 "Batch_ExternalProg10", "ExternalBatchCustomize"};

// Bit of `featureBits` that makes the single-file actions stand for the checked files.
constexpr quint32 kKeysAsBatch = 4;

kmo_ctx_entry_t separator() {
  kmo_ctx_entry_t e;
  e.kind = kmo_ctx_kind::Separator;
  e.enabled = false;
  return e;
}

// A header line is a plain entry that is disabled and has no data, so it cannot be chosen.
kmo_ctx_entry_t label(const QString& text) {
  kmo_ctx_entry_t e;
  e.text = text;
  e.enabled = false;
  return e;
}

kmo_ctx_entry_t item(const QString& text, const QString& data) {
  kmo_ctx_entry_t e;
  e.text = text;
  e.data = data;
  return e;
}

kmo_ctx_entry_t submenu(const QString& title) {
  kmo_ctx_entry_t e;
  e.kind = kmo_ctx_kind::Submenu;
  e.text = title;
  return e;
}

// The defaults list each visible action and show it as enabled, whatever its state in the
// registry.
struct fill_options_t {
  // Ids before this position are passed over without a registry lookup, so they give no warning
  // either.
  int first = 0;
  // Leaves disabled actions out of the menu altogether.
  bool onlyEnabled = false;
  // When false, the entry takes over the enabled state of its action.
  bool alwaysEnabled = true;
  // Positions in the id list, not in the finished menu.
  QSet<int> separatorAfter;
  // The id an entry reports, when not its own (the batch programs of a menu
  // whose single-file keys act as batch).
  QString (*reported)(const QString& id) = nullptr;
};

// Copies the registry actions of `ids` from `first` on into `menu`.
void addEntries(kmo_ctx_entry_t& menu, const id_list& ids, const fill_options_t& options,
                const kmo_context_request_t& request, QStringList& warnings) {
  int i = 0;
  for (const char* raw : ids) {
    // Counts every id, including those left out, so the positions in the options keep naming the
    // same ids whatever is hidden.
    const int position = i++;
    if (position < options.first) continue;
    const QString id = QString::fromLatin1(raw);
    const auto found = request.actions.constFind(id);
    // An id absent from the registry is reported and skipped; an id that is present but mapped to
    // no action is skipped silently below.
    if (found == request.actions.constEnd()) {
      warnings << QStringLiteral("Context menu builder: No %1 in keyact.action_map").arg(id);
      continue;
    }
    const kmo_ctx_action_t& action = found.value();
    if (!action.exists || (options.onlyEnabled && !action.enabled) || !action.visible) continue;
    // Sets the customize entry apart from the programs listed before it.
    if (id == QLatin1String("ExternalCustomize") || id == QLatin1String("ExternalBatchCustomize"))
      menu.children << separator();
    if (action.text.isEmpty()) continue;
    // Text, visibility and state come from the listed action even when another id is reported.
    kmo_ctx_entry_t e = item(action.text, options.reported ? options.reported(id) : id);
    e.enabled = options.alwaysEnabled || action.enabled;
    menu.children << e;
    // Reached only for an entry that was added, so a hidden one leaves no separator of its own
    // behind.
    if (options.separatorAfter.contains(position)) menu.children << separator();
  }
}

// An id that is not in the registry yields an empty text and no warning.
QString actionText(const kmo_context_request_t& request, const char* id) {
  return request.actions.value(QString::fromLatin1(id)).text;
}

// A program of the single list reported as its batch twin.
QString batchTwin(const QString& id) {
  // The customize pair has "Batch" inside the name, so the prefix rule, "ExternalProg3" to
  // "Batch_ExternalProg3", does not fit it.
  if (id == QLatin1String("ExternalCustomize")) return QStringLiteral("ExternalBatchCustomize");
  return QStringLiteral("Batch_") + id;
}

void addOpenInWindow(kmo_context_menu_t& menu, const kmo_context_request_t& r) {
  kmo_ctx_entry_t open = submenu(QStringLiteral("Open in window"));
  if (r.fromSecondary) open.children << item(QStringLiteral("Main window"), QStringLiteral("OpenFile"));
  // The dispatcher knows three window ids, hence the limit. Titles count from 1 and ids from 0:
  // asked from window 1 with three open, the submenu offers the main window, #1 (Window_Copy0) and
  // #3 (Window_Copy2).
  for (int i = 0; i < 3 && i < r.secondaryWindows; ++i) {
    if (r.fromSecondary && i == r.windowNumber) continue;
    open.children << item(QStringLiteral("Secondary window #%1").arg(i + 1),
                          QStringLiteral("Window_Copy%1").arg(i));
  }
  menu.entries << open << separator();
}

void addXmpEntries(kmo_context_menu_t& menu, const kmo_context_request_t& r, bool batch) {
  const bool keysAsBatch = r.featureBits & kKeysAsBatch;
  if (batch) {
    // When two checked files would share a sidecar, a disabled header takes the place of the whole
    // XMP section, rotation included.
    if (r.xmpDoubles) {
      menu.entries << label(actionText(r, "XMPActionsHeader")) << separator();
      return;
    }
    // The row's own `xmpOff` counts only for a single file; a batch goes by the number of checked
    // files whose XMP may be written.
    if (r.xmpCount < 1) return;
  } else if (r.xmpOff) {
    return;
  }
  // Without writable XMP, rotation is still offered for an image shown in the visible main view if
  // the setting allows it.
  const bool rotate = r.xmpWritable || (r.mainViewVisible && r.imageInMainView && r.allowRotationWOXMP > 0);
  if (rotate && !r.fromSecondary) {
    kmo_ctx_entry_t sub = submenu(QStringLiteral("Rotate"));
    // The feature bit alone picks the list, even for a single file. The dispatcher treats both
    // forms of a rotation alike, and the target path tells one file from many.
    addEntries(sub, keysAsBatch ? rotateIds : batchRotateIds, fill_options_t(), r, menu.warnings);
    menu.entries << sub << separator();
  }
  // Rating, label and IPTC entries need writable XMP, unlike the rotation above.
  if (!r.xmpWritable) return;
  const bool singleIds = !batch || keysAsBatch;
  kmo_ctx_entry_t rating = submenu(QStringLiteral("Rating"));
  fill_options_t ratingOptions;
  // Starting at 1 drops the reject rating from either list.
  ratingOptions.first = r.showXMPReject <= 0 ? 1 : 0;
  addEntries(rating, singleIds ? ratingIds : batchRatingIds, ratingOptions, r, menu.warnings);
  kmo_ctx_entry_t labels = submenu(QStringLiteral("Label"));
  addEntries(labels, singleIds ? labelIds : batchLabelIds, fill_options_t(), r, menu.warnings);
  menu.entries << rating << labels;
  // The two ids open different editors in the dispatcher, so the choice follows `batch` and not
  // the feature bit.
  const char* title = batch ? "Batch_XMPIPTCEdit" : "XMPIPTCEdit";
  menu.entries << item(actionText(r, title), QString::fromLatin1(title)) << separator();
}

void addDestination(kmo_context_menu_t& menu, const kmo_context_request_t& r, const QString& title,
                    const id_list& ids, kmo_ctx_favourite kind) {
  kmo_ctx_entry_t sub = submenu(title);
  fill_options_t options;
  // Destinations that cannot be used now are left out instead of being shown disabled.
  options.onlyEnabled = true;
  options.alwaysEnabled = false;
  options.separatorAfter = {0, 1};
  addEntries(sub, ids, options, r, menu.warnings);
  if (!r.favourites.isEmpty()) {
    sub.children << separator() << label(QStringLiteral("Favorite folders"));
    for (const QString& folder : r.favourites) {
      // The text shows the path with the platform's separators; the data keeps the folder as it
      // was given.
      kmo_ctx_entry_t e = item(QDir::toNativeSeparators(folder), folder);
      // The data of a favourite is a path and not an action id, so this mark is what tells a move
      // from a copy.
      e.favourite = kind;
      sub.children << e;
    }
  }
  menu.entries << sub;
}

void addPrograms(kmo_context_menu_t& menu, const kmo_context_request_t& r, bool batch) {
  kmo_ctx_entry_t sub = submenu(QStringLiteral("Run program"));
  fill_options_t options;
  if (!batch) {
    // Visible programs are listed as enabled here, which fits the dispatcher: for a single run it
    // checks visibility only.
    addEntries(sub, programIds, options, r, menu.warnings);
  } else {
    options.onlyEnabled = true;
    options.alwaysEnabled = false;
    // While the single-file keys act as batch the batch program actions are
    // hidden; the program actions then stand for the checked files, and
    // those a program cannot take in one start are already disabled.
    if (r.featureBits & kKeysAsBatch) {
      // The entries report batch ids, so the dispatcher takes its batch branch and tests the
      // enabled state of the batch action.
      options.reported = batchTwin;
      addEntries(sub, programIds, options, r, menu.warnings);
    } else {
      addEntries(sub, batchProgramIds, options, r, menu.warnings);
    }
  }
  menu.entries << sub;
}

}  // namespace

kmo_context_menu_t build(const kmo_context_request_t& r) {
  kmo_context_menu_t menu;
  menu.shown = true;
  // With five files checked, a menu on an unchecked row or one with `forceSingle` still handles
  // just that row; a single checked file is no batch either.
  const bool batch = r.checked && !r.forceSingle && r.checkedCount > 1;
  const bool keysAsBatch = r.featureBits & kKeysAsBatch;
  // Either of the two lowest bits of the browsing mode removes the move, rename and reject
  // entries; higher bits have no influence. Copying stays available.
  const bool moves = (r.browsingMode & 3) == 0;
  menu.batch = batch;
  // An empty target makes the file operations fall back to the checked files; a path limits them
  // to that file.
  menu.target = batch ? QString() : r.path;

  menu.entries << label(batch ? QStringLiteral("Process %1 selected files:").arg(r.checkedCount)
                              : QStringLiteral("%1:").arg(QFileInfo(r.path).fileName()))
               << separator();
  if (!batch && r.secondaryWindows > 0 && !r.gridShown) addOpenInWindow(menu, r);
  addXmpEntries(menu, r, batch);

  if (moves)
    addDestination(menu, r, QStringLiteral("Move to"), keysAsBatch ? moveIds : batchMoveIds,
                   kmo_ctx_favourite::Move);
  addDestination(menu, r, QStringLiteral("Copy to"), keysAsBatch ? copyIds : batchCopyIds,
                 kmo_ctx_favourite::Copy);

  // Offered for a single file only: next to the rename entry, or by itself when moves are not
  // allowed.
  const kmo_ctx_entry_t reveal =
      item(QStringLiteral("Reveal file in file manager"), QStringLiteral("OpenFileManager"));
  if (moves) {
    menu.entries << separator();
    if (batch)
      menu.entries << item(
          QStringLiteral("Rename file%1").arg(r.checkedCount > 1 ? QStringLiteral("s") : QString()),
          QStringLiteral("BatchRenameFiles"));
    else
      menu.entries << item(QStringLiteral("Rename file"), QStringLiteral("RenameFile")) << separator()
                   << reveal;
  } else if (!batch) {
    menu.entries << separator() << reveal;
  }

  menu.entries << separator();
  // RefreshFile reloads the current file and is given no path, so it is kept for a forced single
  // menu outside the secondary windows. The other entry passes the target on.
  if (r.forceSingle && !r.fromSecondary)
    menu.entries << item(QStringLiteral("Reload file"), QStringLiteral("RefreshFile"));
  else
    menu.entries << item(QStringLiteral("Reload file(s)"), QStringLiteral("BatchRefreshFile"));
  menu.entries << separator();

  addPrograms(menu, r, batch);

  // Needs a selected subfolder, whose name becomes part of the text.
  if (!r.selectedSubfolderName.isEmpty() && moves)
    menu.entries << separator()
                 << item(QStringLiteral("Move to %1").arg(r.selectedSubfolderName),
                         batch ? QStringLiteral("BatchMoveToSelected") : QStringLiteral("MoveToSelected"));

  // Inside the reject folder files go out of it, not into one of its own.
  const bool canReject = !r.trashFolderName.isEmpty() && moves && !r.undeleteEnabled;
  // `canReject` excludes undeleting, so one separator and exactly one of the two entries follow.
  if (canReject || r.undeleteEnabled) {
    menu.entries << separator();
    if (canReject)
      menu.entries << item(QStringLiteral("Move to %1").arg(r.rejectedFolderName),
                           batch ? QStringLiteral("BatchDeleteFiles") : QStringLiteral("DeleteFiles"));
    if (r.undeleteEnabled)
      menu.entries << item(QStringLiteral("Undelete: move one level up"),
                           batch ? QStringLiteral("BatchUnDeleteFiles") : QStringLiteral("UnDeleteFiles"));
  }
  return menu;
}

namespace {

// Writes a submenu's title first and then its children one level deeper, so the lines keep the
// order of the menu. A favourite in a submenu reads `  "/a/b" [/a/b] (move favourite)` where the
// platform separator is a slash.
void describeEntries(const QList<kmo_ctx_entry_t>& entries, int depth, QStringList& lines) {
  const QString indent(depth * 2, QLatin1Char(' '));
  for (const kmo_ctx_entry_t& e : entries) {
    if (e.kind == kmo_ctx_kind::Separator) {
      lines << indent + QStringLiteral("----");
      // A separator is disabled too, but its line ends here without that note.
      continue;
    }
    QString line = indent + (e.kind == kmo_ctx_kind::Submenu ? QStringLiteral("> ") : QString()) +
                   QLatin1Char('"') + e.text + QLatin1Char('"');
    if (!e.data.isEmpty()) line += QStringLiteral(" [%1]").arg(e.data);
    if (!e.enabled) line += QStringLiteral(" disabled");
    if (e.favourite == kmo_ctx_favourite::Move) line += QStringLiteral(" (move favourite)");
    if (e.favourite == kmo_ctx_favourite::Copy) line += QStringLiteral(" (copy favourite)");
    lines << line;
    if (e.kind == kmo_ctx_kind::Submenu) describeEntries(e.children, depth + 1, lines);
  }
}

}  // namespace

QStringList describe(const kmo_context_menu_t& menu) {
  QStringList lines;
  describeEntries(menu.entries, 0, lines);
  return lines;
}

}  // namespace context_menu
