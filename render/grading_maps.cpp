// oneTBB goes before Qt: Qt's "emit" macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "render/grading_maps.h"

#include <QDebug>
#include <QFile>
#include <lcms2.h>

#include <vector>

#include "processing/base/md5_hex.h"
#include "processing/output_colorspace.h"
#include "processing/raw_processor.h"
#include "render/base/grading_map_file.h"
#include "render/base/transform_buf.h"

namespace {

// ICC data shorter than this is no profile.
constexpr int kSmallestProfile = 10;

// A resource that cannot be opened gives empty data, which loadOrBuild rejects as too short.
QByteArray resourceBytes(const QString& path) {
  kmo_initIccResources();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The lcms2 objects of one map build, released in the right order whatever
// step fails.
struct transform_parts_t {
  cmsContext context = nullptr;
  cmsHPROFILE source = nullptr;
  cmsHPROFILE display = nullptr;
  cmsHTRANSFORM transform = nullptr;
  // The transform and profiles were made inside the context, so it goes last. Null members are
  // skipped, which lets makeGradingBitmap return at any step and free just what it had created.
  ~transform_parts_t() {
    if (transform) cmsDeleteTransform(transform);
    if (display) cmsCloseProfile(display);
    if (source) cmsCloseProfile(source);
    if (context) cmsDeleteContext(context);
  }
};

}  // namespace

transform_buf_t* makeGradingBitmap(transform_buf_t* grid, const QByteArray& displayProfile, int index,
                                   const QByteArray& sourceProfile, bool mono) {
  qDebug() << "Entering makeGradingBitmap idx=" << index;
  if (!grid || !grid->data || grid->width <= 0 || grid->height <= 0) return nullptr;
  transform_parts_t parts;
  parts.context = cmsCreateContext(nullptr, nullptr);
  if (!parts.context) {
    qDebug() << "Unable to create color context idx=" << index;
    return nullptr;
  }
  // Index 0 ignores `sourceProfile`, so loadOrBuild can pass it empty there.
  parts.source = index == 0 ? cmsCreate_sRGBProfileTHR(parts.context)
                            : cmsOpenProfileFromMemTHR(parts.context, sourceProfile.constData(),
                                                       cmsUInt32Number(sourceProfile.size()));
  if (!parts.source) {
    qDebug() << "Unable to read source profile idx=" << index;
    return nullptr;
  }
  parts.display = cmsOpenProfileFromMemTHR(parts.context, displayProfile.constData(),
                                           cmsUInt32Number(displayProfile.size()));
  if (!parts.display) {
    qDebug() << "Unable to read display profile idx=" << index;
    return nullptr;
  }
  const cmsUInt32Number intent = cmsGetHeaderRenderingIntent(parts.display);
  qDebug() << "Display intent=" << intent << "profile idx=" << index;
  // With `mono` one byte is read per pixel, matching the plane initBW writes; otherwise four. The
  // output has four bytes per pixel either way. The intent comes from the display profile's
  // header.
  parts.transform = cmsCreateTransformTHR(parts.context, parts.source, mono ? TYPE_GRAY_8 : TYPE_RGBA_8, parts.display,
                                          TYPE_RGBA_8, intent, cmsFLAGS_HIGHRESPRECALC);
  if (!parts.transform) {
    qDebug() << "Unable to create transform idx=" << index;
    return nullptr;
  }
  // This constructor presets 255. The transform is made without the flag that copies alpha, so
  // lcms2 leaves the fourth byte at that value.
  auto* map = new transform_buf_t(grid->width, grid->height);
  cmsDoTransform(parts.transform, grid->data, map->data, cmsUInt32Number(grid->width) * cmsUInt32Number(grid->height));
  qDebug() << "Color transform complete idx=" << index;
  return map;
}

QString kmo_displayKey(const QByteArray& displayProfile) { return kmo_md5Hex(displayProfile); }

QList<profiles_item_t> kmo_gradingBuildList(bool regenerate, int rawInternalProfile, const QByteArray& displayProfile,
                                            const QString& displayKey, transform_buf_t* grid) {
  QList<int> indexes;
  if (regenerate) indexes << 0 << 1;
  // Indexes 0 and 1 come from `regenerate` alone, so none is listed twice: true with 4 gives 0, 1,
  // 4, while false with 1 gives an empty list.
  if (rawInternalProfile > 1) indexes << rawInternalProfile;
  QList<profiles_item_t> items;
  for (int index : indexes) {
    profiles_item_t item;
    item.index = index;
    item.displayProfile = displayProfile;
    item.displayKey = displayKey;
    item.grid = grid;
    // Stores the address of the key, not a copy, so that string must outlive the item and its
    // copies, including those saveProfiles handles on the pool.
    item.profileName = &KMO_RawProcessor::profileByIndex(index)->key;
    items << item;
  }
  return items;
}

// Tries the cheapest source first: a map already held, then the file, then a build with lcms2. The
// state ends as Loaded, Built or Failed, and only Built makes saveProfiles write a file.
void profiles_item_t::loadOrBuild() {
  if (state == Loaded && result) return;
  if (!profileName || !grid) {
    state = Failed;
    return;
  }
  // Without a display key the path is empty, the load gives null and the map is built instead.
  if (transform_buf_t* stored = kmo_loadGradingMapFile(pngPath())) {
    state = Loaded;
    result = stored;
    qDebug() << "Stored color profile loaded for idx=" << index;
    return;
  }
  QByteArray source;
  if (index != 0) {
    source = resourceBytes(KMO_RawProcessor::profileByIndex(index)->icc);
    if (source.size() < kSmallestProfile) {
      state = Failed;
      return;
    }
  }
  result = makeGradingBitmap(grid, displayProfile, index, source, false);
  state = result ? Built : Failed;
}

void kmo_loadOrBuildAll(QList<profiles_item_t>& items) {
  // Each task touches its own item only: the items are reached through
  // pointers taken before the loop, so no task makes the list copy itself.
  std::vector<profiles_item_t*> each;
  for (profiles_item_t& item : items) each.push_back(&item);
  // Returns only when all the items are done, so capturing `each` by reference is sound.
  tbb::parallel_for(tbb::blocked_range<size_t>(0, each.size()), [&each](const tbb::blocked_range<size_t>& range) {
    for (size_t i = range.begin(); i != range.end(); ++i) each[i]->loadOrBuild();
  });
}

KMO_StoredGradingMaps::KMO_StoredGradingMaps(const QList<profiles_item_t>& items) {
  read_t paths;
  for (const profiles_item_t& item : items) {
    const QString path = item.pngPath();
    if (!path.isEmpty()) paths.push_back({path, nullptr});
  }
  // The thread works on its own copy of the paths and does not touch the items, which may change
  // or go away meanwhile. The parallel tasks each write different pairs, so they need no lock.
  reads_ = std::async(std::launch::async, [paths]() mutable {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, paths.size()), [&paths](const tbb::blocked_range<size_t>& range) {
      for (size_t i = range.begin(); i != range.end(); ++i) paths[i].second = kmo_loadGradingMapFile(paths[i].first);
    });
    return paths;
  });
}

KMO_StoredGradingMaps::~KMO_StoredGradingMaps() {
  for (auto& map : collect()) delete map.second;
}

// get() blocks until the reads end and leaves the future invalid, so a second call, such as the
// destructor's after handTo, takes the empty branch.
KMO_StoredGradingMaps::read_t KMO_StoredGradingMaps::collect() {
  return reads_.valid() ? reads_.get() : read_t();
}

void KMO_StoredGradingMaps::handTo(QList<profiles_item_t>& items) {
  read_t maps = collect();
  for (profiles_item_t& item : items) {
    // An item that has a map or has left Pending is skipped, so its own map is not overwritten and
    // leaked.
    if (item.state != profiles_item_t::Pending || item.result) continue;
    const QString path = item.pngPath();
    for (auto& map : maps)
      if (map.second && map.first == path) {
        // Ownership moves to the item; the null left behind keeps the loop at the end from
        // deleting this map. A second item with the same path finds nothing here and stays
        // Pending.
        item.result = std::exchange(map.second, nullptr);
        item.state = profiles_item_t::Loaded;
        qDebug() << "Stored color profile loaded for idx=" << item.index;
        break;
      }
  }
  for (auto& map : maps) delete map.second;
}

// Writes first and frees second, since storing reads the map. Loaded maps are freed too, without
// being written. The list is a copy, so only its own pointers become null: the caller's items
// still hold the old addresses and must not use them.
void saveProfiles(QList<profiles_item_t> items) {
  for (const profiles_item_t& item : items)
    if (item.state & profiles_item_t::Built) item.storeIfNeeded();
  for (profiles_item_t& item : items) {
    delete item.result;
    item.result = nullptr;
  }
  qDebug() << "Saved profile data for" << items.size() << "profiles";
}
