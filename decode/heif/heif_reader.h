#pragma once
// The HEIF container layer: an ISOBMFF box reader that answers what the
// HEIF file reader asks of a HEIF file (brand, primary item, item types,
// grids, thumbnails, properties, item data and the coded data of an image
// item with its decoder parameter sets as an H.265 byte stream). Every size
// and offset the file gives is checked against the file before use.
#include <map>
#include <memory>
#include <vector>

#include "decode/heif/heif_types.h"

namespace HEIF {

// What the meta box of a file says, parsed once at initialisation.
struct ContainerModel {
  struct Extent {
    uint64_t offset = 0;
    uint64_t length = 0;  // 0: to the end of the file or of idat
  };
  struct Item {
    FourCC type;
    std::string contentType;
    int constructionMethod = 0;  // 0 file offsets, 1 idat offsets
    uint64_t baseOffset = 0;
    std::vector<Extent> extents;
    bool located = false;
  };
  struct Reference {
    FourCC type;
    ImageId from = 0;
    std::vector<ImageId> to;
  };
  struct Property {
    FourCC type;
    std::vector<uint8_t> payload;  // the box contents after its header
  };
  struct Association {
    PropertyId index = 0;  // 1-based index into properties
    bool essential = false;
  };

  FourCC majorBrand;
  bool hasMeta = false;
  ImageId primary = 0;
  std::map<ImageId, Item> items;
  std::vector<Reference> references;
  std::vector<Property> properties;
  std::map<ImageId, std::vector<Association>> associations;
  uint64_t idatOffset = 0, idatSize = 0;
  bool hasIdat = false;
};

// Parses the top-level boxes of a stream into a model; false for data that
// is not an ISOBMFF file with a meta box.
bool parseContainer(StreamInterface& stream, ContainerModel& model);

class Reader {
 public:
  static Reader* Create();
  static void Destroy(Reader* reader);

  // Opens a file by path (UTF-8) or a stream the caller keeps alive.
  ErrorCode initialize(const char* path);
  ErrorCode initialize(StreamInterface* stream);
  void close();

  ErrorCode getFileInformation(FileInformation& info) const;
  ErrorCode getMajorBrand(FourCC& brand) const;
  ErrorCode getPrimaryItem(ImageId& id) const;
  ErrorCode getItemType(ImageId id, FourCC& type) const;
  ErrorCode getItem(ImageId id, Grid& grid);
  ErrorCode getWidth(ImageId id, uint32_t& width) const;
  ErrorCode getHeight(ImageId id, uint32_t& height) const;
  // The items that reference `id` with a reference of the given type.
  ErrorCode getReferencedToItemListByType(ImageId id, const FourCC& type, std::vector<ImageId>& items) const;
  ErrorCode getItemProperties(ImageId id, std::vector<ItemPropertyInfo>& properties) const;
  ErrorCode getProperty(PropertyId index, Rotate& rotate) const;
  ErrorCode getProperty(PropertyId index, ColourInformation& colour) const;
  // Called with a null buffer (or one too small) the size is reported with
  // BUFFER_SIZE_TOO_SMALL; with room enough the data is copied.
  ErrorCode getItemData(ImageId id, uint8_t* buffer, uint64_t& size);
  // The item's parameter sets from its hvcC property, then its coded data,
  // each NAL unit behind a start code.
  ErrorCode getItemDataWithDecoderParameters(ImageId id, uint8_t* buffer, uint64_t& size);
  // The same two into a vector of their own size, read from the file once.
  ErrorCode readItem(ImageId id, std::vector<uint8_t>& out);
  ErrorCode readItemWithDecoderParameters(ImageId id, std::vector<uint8_t>& out);

 private:
  Reader() = default;
  const ContainerModel::Item* item(ImageId id) const;
  const ContainerModel::Property* property(ImageId id, const FourCC& type) const;
  ErrorCode imageSize(ImageId id, uint32_t& width, uint32_t& height) const;

  std::unique_ptr<StreamInterface> ownStream_;
  StreamInterface* stream_ = nullptr;
  ContainerModel model_;
};

}  // namespace HEIF
