#pragma once
// KMO_OpeningRoad: the whole opening and display road of the main view in
// one object. It builds the road's topic classes (opening by path, folder
// opening, file-list receiver, dispatch, cache exchange, open and display)
// with their shared state and the processing lock, and owns the
// adapters that put the real objects behind the road's ports:
//
//   owned here (adapters over the objects passed in, and system services)
//     the two decode caches            KMO_ImageCachesAdapter
//     the thumbnail controller/model   KMO_ThumbListAdapter (model lookups,
//                                      list installation, activation)
//     the main raw processor and the   KMO_MainDisplayAdapter (display
//     view grid's primary window       steps, image choice, hand-off, the
//                                      view, scene and zoom after a display)
//     the main raw processor's         KMO_ProcessorParamsAdapter (exposure,
//     parameters                       tone curve, white balance, colour
//                                      matrix, XMP packets)
//     the XMP reading                  KMO_XmpFileReader
//     a decoded raw file's DNG facts   KMO_XmpRawFile
//     the primary view's cursor        busy cursor of a file open
//     clock, debug log, event pass, the desktop's beep
//
//   passed in (KMO_OpeningRoadHost): by the window, everything that is its
//   own state or widgets: settings, message boxes, extension tables,
//   browse modes, the window's place, the grid switch, the cache start-up and
//   metadata fetcher, panels and bottom bar, the folder tree, the metadata
//   cache, the file-list follow-ups and the window side of the interface
//   after a display (actions, status bar, XMP panel, sidecar writers, the
//   thumbnail of a TIFF, PNG or HEIC file); by the opening controller, the
//   window's side of the paging parts and the benchmark's settings word.
//
// The paging parts are the road's own: the paging (its queue and replay,
// and opening a file by its row), the neighbour prefetch, the reload and
// the benchmark run. They open through the road's opening by path and
// answer the end of every display themselves; a queued paging operation is
// posted to the event loop by the road and replayed straight into the
// paging once its caller has unwound. The paging commands and the other
// features page through the paging itself; the idle step that processes
// the next file ahead reads its count of page requests to wait until the
// keys stop.
//
// The opening by path and the file-list receiver hand every file to the
// dispatch, which checks it against the lists, starts its decode and opens
// it on the next event pass.
//
// The road makes no signal connections of its own until asked:
// connectFileNameCache() hands the file-name cache's lists and no-files
// answers straight to its receiver and dispatch, connectCaches() the image
// caches' answers for the main view to its cache exchange and dispatch. GUI
// thread only.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "vocab/dual_file_info.h"
#include "vocab/rename_result.h"

class KMO_AfterDisplayWindowPort;
class KMO_Benchmark;
class KMO_BrowseModePort;
class KMO_BusyCursor;
class KMO_CacheControlPort;
class KMO_CacheExchange;
class KMO_CorvidMultiCache;
class KMO_ExtensionTablesPort;
class KMO_FileListMetadataPort;
class KMO_FileListReceiver;
class KMO_FileListRoadPort;
class KMO_FileListWindowPort;
class KMO_FileNameCache;
class KMO_FolderOpening;
class KMO_FolderWindowPort;
class KMO_GridSwitchPort;
class KMO_JpegCache;
class KMO_MainDisplayAdapter;
class KMO_NeighbourPreparation;
class KMO_OpenAndDisplay;
class KMO_OpenByPath;
class KMO_OpeningDispatch;
class KMO_OpeningModelPort;
class KMO_OpeningWindowPort;
class KMO_Paging;
class KMO_PagingWindowPort;
class KMO_PrefetchPlanner;
class KMO_ProcessingLock;
class KMO_ProcessingLockHost;
class KMO_PromptPort;
class KMO_RawProcessor;
class KMO_Reload;
class KMO_RoadInterfacePort;
class KMO_SettingsPort;
class KMO_ThumbListAdapter;
class KMO_ViewGrid;
class KMO_ZoomCommands;
class thumbnail_data_t;
struct KMO_FileListState;
struct KMO_OpeningState;
struct kmo_browsing_t;

// The real objects the road drives; they outlive the road. The file-name
// cache answers the opening entries' requests itself.
struct KMO_OpeningRoadObjects {
  KMO_CorvidMultiCache& rawCache;
  KMO_JpegCache& jpegCache;
  KMO_FileNameCache& fileNameCache;
  thumbnail_data_t& thumbs;
  KMO_RawProcessor& processor;  // the main view's, shown in the grid's primary window
  KMO_ViewGrid& grid;
  KMO_ZoomCommands& zoom;  // the window's zoom commands over the grid
};

// The window's and the opening controller's side of the road; every port
// outlives the road.
struct KMO_OpeningRoadHost {
  KMO_SettingsPort& settings;
  KMO_PromptPort& prompt;
  KMO_ExtensionTablesPort& extensions;
  KMO_BrowseModePort& browse;
  KMO_OpeningWindowPort& window;
  // The thumbnails feature's switch between the grid and the single image.
  KMO_GridSwitchPort& grid;
  KMO_FolderWindowPort& folders;
  KMO_CacheControlPort& cacheControl;
  // The window's side of the paging parts.
  KMO_PagingWindowPort& paging;
  KMO_RoadInterfacePort& ui;
  // The benchmark run's settings word, which the run reads and updates.
  quint32& benchmarkSettings;
  KMO_ProcessingLockHost& lockHost;
  KMO_FileListWindowPort& panels;
  KMO_FileListMetadataPort& metadata;
  KMO_FileListRoadPort& listRoad;
  KMO_AfterDisplayWindowPort& afterDisplay;
  // The model lookups of the opening entries; null: the thumbnail model's.
  KMO_OpeningModelPort* model = nullptr;
  // The list state the window shares with its filtering pass; null: the
  // road keeps one of its own.
  KMO_FileListState* listState = nullptr;
};

class KMO_OpeningRoad {
 public:
  KMO_OpeningRoad(const KMO_OpeningRoadObjects& objects, const KMO_OpeningRoadHost& host);
  ~KMO_OpeningRoad();
  KMO_OpeningRoad(const KMO_OpeningRoad&) = delete;
  KMO_OpeningRoad& operator=(const KMO_OpeningRoad&) = delete;

  // Shared state and the processing lock.
  KMO_OpeningState& state();
  KMO_FileListState& listState();
  kmo_browsing_t& browsing();
  KMO_ProcessingLock& lock();
  // The busy cursor over the primary view while a large file opens.
  KMO_BusyCursor& busyCursor();

  // The road's stages, as the opening controller calls them.
  KMO_OpenByPath& opening();
  KMO_FolderOpening& folders();
  KMO_FileListReceiver& fileLists();
  KMO_OpeningDispatch& dispatch();
  KMO_CacheExchange& exchange();
  KMO_OpenAndDisplay& openAndDisplay();

  // The adapters the window also reads.
  KMO_ThumbListAdapter& thumbList();
  KMO_MainDisplayAdapter& display();
  // The idle step that processes the next file ahead of its display.
  KMO_NeighbourPreparation& neighbour();

  // The paging parts.
  KMO_Paging& paging();
  KMO_PrefetchPlanner& prefetch();
  KMO_Reload& reload();
  KMO_Benchmark& benchmark();

  // Connects the caches' answers straight to the road's cache exchange and the
  // file-name cache's deliveries to the file-list receiver, all queued.
  void connectCaches();
  void connectFileNameCache();
  // A list delivered for the shown view (a new folder, a refreshed list, a
  // renamed or deleted file): the neighbour processed ahead may be gone or
  // another file, so it is dropped before the receiver installs the list.
  void deliverFileList(const DualFileInfoList& list, const QString& folder, unsigned flags,
                       const QString& requested, const rename_result_t& rename, const QStringList& selected);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
