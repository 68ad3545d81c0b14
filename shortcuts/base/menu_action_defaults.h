#pragma once
// The action table: every user action of the application, in menu order,
// with its menu place, help chapter, texts, initial state, default triggers
// (portable texts) and the attributes that decide which triggers it may have
// and when it takes part. Actions, menus, the shortcut registry, the shortcut
// editor and the export file are all made from it. Constant for the whole run.
//
// Menu places: negative, in no menu; 0 to 7, directly in that top menu of
// KMO_Shortcuts::topMenuTitles; 100 and above, in the submenu titled
// KMO_Shortcuts::secondMenuTitles[place % 100] of top menu place / 100 - 1.
#include <QtGlobal>

struct menuActionDefaults_t {
  const char* actionId;     // unique; also the settings key and the export-file name
  qint32 menuPlace;
  qint32 helpChapter;       // index into KMO_Shortcuts::helpChapters; -1 none
  const char* title;        // menu text (UTF-8), mnemonic and leading blanks included
  const char* description;  // tool tip (UTF-8); the name in duplicate reports
  bool checkable;
  bool separatorBefore;     // also before the submenu the row creates
  bool checked;
  bool userAssignable;      // stored in the settings, checked for duplicates, editable
  const char* defaultKeys[5];  // portable trigger texts; null entries are absent
  quint32 fixedKeysMask;    // bit i: the trigger at position i survives restoring
  bool disabled;
  quint32 flags;            // menuActionFlags
  quint32 groupMask;        // feature bits the action needs; 0 always takes part
};

enum menuActionFlags : quint32 {
  MouseOnlyAction = 1,        // keeps only mouse triggers
  NoQAction = 4,              // no QAction is made; the row still creates its submenu
  XmpRejectAction = 16,       // editable only while the XMP reject rating is in use
  DisabledWhenMenusBuilt = 32,
};

// Group masks name bits of the main window's feature mask: 1 batch commands
// on the checked files, 2 large jumps, 4 single-file keys act on the checked
// files, 8 quick subfolder operations, 16 own selection mode, 32 benchmark,
// 64 saving the current frame.

extern const menuActionDefaults_t menuActionDefaults[];
extern const int actionTableSize;  // 270
