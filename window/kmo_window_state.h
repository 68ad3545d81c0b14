#pragma once
// The window's state the feature controllers work on and change, handed to
// the composition root when the window has its controllers made; the
// window's accessors hand it out read-only.
class KMO_Prefs;
struct ExifWindowSettings;
struct KMO_XMPWConfig;
struct extFileListInfo_t;
struct kmo_fontinfo_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;

struct kmo_window_state_t {
  KMO_Prefs& prefs;
  kmo_keyact_t& keyact;
  kmo_gui_t& gui;
  kmo_interface_style_t& style;
  kmo_fontinfo_t& fonts;
  KMO_XMPWConfig& xmpConfig;
  extFileListInfo_t& extInfo;
  ExifWindowSettings& exifSettings;
};
