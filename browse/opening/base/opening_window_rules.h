#pragma once
// Rules every opening entry (a file or a folder) applies to the main
// window the same way.
class KMO_CacheControlPort;
class KMO_GridSwitchPort;
class KMO_LogPort;
class KMO_OpeningWindowPort;
class KMO_SettingsPort;

namespace opening_rules {

// Raises the main window for a drop: "RaiseWindowOnDrop" 2 always, 1 only
// while the "Fullscreen" action is checked, 0 never.
void raiseOnDrop(KMO_SettingsPort& settings, KMO_OpeningWindowPort& window);

// Pauses the thumbnail fetcher while a file opens: "ThumbnailDecoderPriority"
// 1 outside grid mode, 2 always, 0 never.
void pauseThumbnailFetcher(KMO_SettingsPort& settings, const KMO_GridSwitchPort& grid,
                           KMO_CacheControlPort& caches, KMO_LogPort& log);

}  // namespace opening_rules
