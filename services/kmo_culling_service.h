#pragma once
// What the culling feature does for other features: the XMP writes of one
// file, whether the current file's XMP data may be written, and the undo of
// its batch changes, which the undo stack of the file operations hands back.
#include <QString>

struct KMO_Undo_record;
struct XMPData;
class QByteArray;

class kmo_culling_service {
 public:
  virtual ~kmo_culling_service() = default;

  // Whether the current file's XMP data may be written.
  virtual bool xmpWritable() = 0;
  // The rating and label commands' checks and the bottom bar's rating and
  // label buttons follow the shown file's values (-2: none shown).
  virtual void checkRatingActions(int rating) = 0;
  virtual void checkLabelActions(int label) = 0;
  virtual void setBottomBarRatingButtons(int rating, bool force) = 0;
  virtual void setBottomBarLabel(int label, bool force) = 0;
  virtual void bottomBarRatingLabelEnable(bool enable, bool clear) = 0;
  // Writes the fields of `record` that `flags` names into the XMP data of
  // `path` (the current file when empty); answers the write's result code.
  virtual int setCFXMPData(const QString& path, XMPData& record, unsigned flags) = 0;
  // Undo of a batch of ratings or labels, of orientations, of titles and
  // descriptions: true when the record is done with.
  virtual bool undoBatchLabelOrRating(const KMO_Undo_record& record) = 0;
  virtual bool undoBatchRotate(const KMO_Undo_record& record) = 0;
  virtual bool undoBatchIPTC(const KMO_Undo_record& record) = 0;
  // Reads the XMP fields `mask` names of `path`, the embedded packet first.
  virtual bool getXMPData_uc(const QString& path, const QByteArray& embeddedPacket, XMPData& data,
                             unsigned mask) = 0;
  // The bottom bar's reject button and label editor follow the preferences.
  virtual void setBottomBarRejectButton() = 0;
  virtual void setBottomLabelEditorColorAndTooltip() = 0;
};
