#pragma once
// The file context menu as data: what a request shows, entry by entry, built
// from the state of the window without any widget, so that the menu's
// content can be checked and printed apart from showing it.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the menu reads of one registry action.
struct kmo_ctx_action_t {
  bool exists = true;  // false: the id is mapped to no action
  bool visible = true;
  bool enabled = true;
  QString text;
};

enum class kmo_ctx_kind { Entry, Separator, Submenu };
enum class kmo_ctx_favourite { None, Move, Copy };

struct kmo_ctx_entry_t {
  kmo_ctx_kind kind = kmo_ctx_kind::Entry;
  QString text;
  QString data;  // empty for headers and labels
  bool enabled = true;
  kmo_ctx_favourite favourite = kmo_ctx_favourite::None;
  QList<kmo_ctx_entry_t> children;  // of a submenu
};

struct kmo_context_menu_t {
  bool shown = false;  // false: no menu for this request
  bool batch = false;
  QString target;  // the second string the menu reports; empty for a batch
  QList<kmo_ctx_entry_t> entries;
  QStringList warnings;  // one per list id missing from the registry
};

struct kmo_context_request_t {
  // The row the menu is for.
  QString path;
  bool checked = false;
  int checkedCount = 0;  // checked files of the list
  bool xmpOff = false;   // the row's XMP is not to be changed
  bool forceSingle = false;
  bool fromSecondary = false;
  int windowNumber = -2;  // -2 thumbnail view, -1 main view, 0..2 secondary window

  quint32 featureBits = 0;
  int browsingMode = 0;
  int allowRotationWOXMP = 0;
  int showXMPReject = 0;
  QStringList favourites;  // empty also without a favourites panel
  int secondaryWindows = 0;
  bool gridShown = false;
  bool mainViewVisible = false;
  bool imageInMainView = false;
  bool xmpWritable = false;
  // The batch tests of the checked files, asked with an empty target.
  bool xmpDoubles = false;
  int xmpCount = 0;
  QString selectedSubfolderName;
  QString trashFolderName;
  QString rejectedFolderName;
  bool undeleteEnabled = false;
  // The registry by action id, as it stands when the menu is asked for.
  QHash<QString, kmo_ctx_action_t> actions;
};

namespace context_menu {

kmo_context_menu_t build(const kmo_context_request_t& request);
// One line per entry, indented two blanks per submenu level: `"text" [data]`
// with " disabled" for a disabled entry, "> " before a submenu's title,
// "----" for a separator, and " (move favourite)" or " (copy favourite)".
QStringList describe(const kmo_context_menu_t& menu);

}  // namespace context_menu
