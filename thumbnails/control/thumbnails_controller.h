#pragma once
// The thumbnail list's controller: one object for each concern, each
// answering its rows of the command table or its signals, and the list
// shown that the other features see.
#include <QObject>

#include "thumbnails/control/list_metadata_receiver.h"
#include "thumbnails/control/list_shown.h"
#include "thumbnails/control/thumbnail_hosts.h"
#include "thumbnails/control/thumbnails_parts.h"

class KMO_FileFilterCommands;
class KMO_GridCommands;
class KMO_GridFitting;
class KMO_SortFilterRequests;
class KMO_ThumbnailFetchCommand;
class KMO_ThumbnailSizes;
class KMO_WindowFilmstrip;
class QTimeLine;
class kmo_display_service;
class kmo_image_service;
class kmo_windows_service;

class KMO_ThumbnailsController : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // A child of `parts.window`; `images` answers the filmstrip's prefetch
  // and holds the road.
  KMO_ThumbnailsController(const kmo_thumbnails_parts_t& parts, kmo_image_service& images);
  ~KMO_ThumbnailsController() override;
  // What is made after this controller: the display and the side-by-side
  // windows; the filmstrip's requests and place memory, with the road; the
  // check marks, thumbnail parameters and sort and filter panel, and the
  // window's periodic timeline, connected once they exist.
  void connectServices(kmo_display_service& display, kmo_windows_service& windows);
  void setFilmstripParts(KMO_WindowFilmstrip* parts);
  void connectSignals();
  void connectTimeline(QTimeLine* periodic);

  kmo_file_list_service& fileList() { return listShown_; }
  KMO_ThumbnailHosts& hosts() { return hosts_; }
  KMO_ThumbnailsListReceiver& listReceiver() { return *list_; }
  KMO_ListMetadataReceiver& listMetadata() { return listMetadata_; }
  KMO_ThumbnailsGridSwitch& gridSwitch() { return *grid_; }
  KMO_GridCommands& gridCommands() { return *gridCommands_; }
  KMO_FileFilterCommands& filterCommands() { return *filter_; }
  KMO_SortFilterRequests& sortFilter() { return *sortFilter_; }
  KMO_ThumbnailFetchCommand& fetch() { return *fetch_; }
  KMO_ThumbnailSizes& sizes() { return *sizes_; }
  KMO_GridFitting& gridFitting() { return *gridFitting_; }
  KMO_ListPasses& passes() { return *passes_; }

 private:
  KMO_ThumbnailHosts hosts_;
  KMO_ThumbnailsGridSwitch* grid_;
  KMO_ThumbnailsListReceiver* list_;
  KMO_GridCommands* gridCommands_;
  KMO_FileFilterCommands* filter_;
  KMO_SortFilterRequests* sortFilter_;
  KMO_ThumbnailFetchCommand* fetch_;
  KMO_ThumbnailSizes* sizes_;
  KMO_GridFitting* gridFitting_;
  KMO_ListPasses* passes_;
  KMO_ListShown listShown_;
  KMO_ListMetadataReceiver listMetadata_;
};
