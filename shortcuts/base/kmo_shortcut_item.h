#pragma once
// The current state of one action in the shortcut registry: the fields of
// its action-table row and its triggers, in order. The registry keys items
// by action id; a registry built afresh from the table gives the defaults.
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "shortcuts/base/kmo_user_event.h"

class QAction;
struct menuActionDefaults_t;

class KMO_ShortcutItem {
 public:
  qint32 menuPlace = -1;
  qint32 helpChapter = -1;
  QString title;
  QString description;
  bool checkable = false;
  bool separatorBefore = false;
  bool checked = false;
  bool userAssignable = false;
  bool disabled = false;
  QList<KMO_UserEvent> events;  // a trigger's position matters (fixed positions)
  quint32 fixedKeysMask = 0;
  quint32 flags = 0;
  quint32 groupMask = 0;

  KMO_ShortcutItem() = default;
  // The row's fields with its default triggers as events.
  explicit KMO_ShortcutItem(const menuActionDefaults_t& row);

  // The triggers' texts in `format`, in order.
  QStringList serialize(QKeySequence::SequenceFormat format) const;
  // Replaces the triggers with those of the portable texts in `list`, except
  // that a fixed position keeps its current trigger.
  void deserialize(const QStringList& list);
  // Removes every trigger whose portable text is in `keys`.
  void removeKeys(const QSet<QString>& keys);
  // Gives `action` the key sequences of the key triggers, in order, and
  // enters each one's readable text in `keyMap`; an action without key
  // triggers gets the empty shortcut and keeps its text. Null: nothing.
  // (Defined with the widgets, in the shortcuts library.)
  void setActionShortcuts(QAction* action, QMap<QString, QAction*>& keyMap) const;

  bool mouseOnly() const;

 private:
  // Appends `event` unless the action is mouse only and it is no mouse trigger.
  void appendTrigger(QList<KMO_UserEvent>& list, const KMO_UserEvent& event) const;
};
