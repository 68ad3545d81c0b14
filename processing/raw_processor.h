#pragma once
// KMO_RawProcessor: the processing object of an image display. It turns an
// open file into up to three images (0 the raw data, 1 the embedded preview
// or a stand-alone image, 2 the external JPEG), each held as sliced planes
// with a histogram, and keeps what the display needs to render them. A plain
// class: every operation runs in the caller's thread; long loops inside it
// run as oneTBB parallel loops over slices.
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <glm/mat3x3.hpp>

#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_meta_data.h"
#include "decode/unaligned_data.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/histogram.h"
#include "processing/kmo_processing_data.h"
#include "processing/sliced_memory_manager.h"
#include "processing/sub_image_data.h"
#include "processing/wb_item.h"
#include "processing/wb_presets_table.h"
#include "rawlib/corvid.h"

class KMO_Prefs;

class KMO_RawProcessor {
 public:
  // Bits of cameraKind and altMatrixMask.
  enum : qint32 { CAMERA_DNG = 1, CAMERA_DIGITAL_BACK = 2, CAMERA_OTHER = 4 };

  QByteArray xmpPacket;               // the raw file's XMP packet, not copied
  QVector<JPEG_Meta_data> imageMeta;  // metadata of images 0, 1, 2
  qint32 cameraKind = 0;
  corvid_colordata_t colorData;  // copies of the raw file's records
  corvid_identity_t identity;
  QVector<float> wbCalibAuto;   // analog balance used by the automatic white balance
  QVector<float> wbCalibTable;  // its reciprocal, applied to every preset
  QVector<float> wbCalibCCT;    // white balance the camera applied to the data
  QMutex processingMutex;
  QVector<qint32> oeLimits;  // per-channel over-exposure limits (data values)
  quint16 fujiWidth = 0;     // diagonal width of a rotated sensor; 0 otherwise
  qint32 isoSpeed = 0;
  corvid_image_sizes_t sizes;
  qint32 wbIndex = 0;
  SubImage_data images[3];
  KMO_Processing_data_t procData;
  qint32 altMatrixMask = CAMERA_DIGITAL_BACK;  // camera kinds whose own matrices are used
  float rgbCam[3][4] = {};
  QVector<qint32> codeOfValue;   // 8-bit code of every 16-bit value
  QVector<quint32> greyOfValue;  // that code in all four bytes
  QVector<qint32> valueOfCode;   // first value of each code; 257 entries
  KMO_Prefs* prefs;              // not owned
  QVector<wb_item_t> wbTable;
  wb_presets_t wbPresets;
  QString wbTableMake, wbTableModel;
  qint32 defaultWbIndex = 2;  // the "Auto" entry
  bool exposureCorrection = true;
  float toneShift = 0;
  qint32 toneCurve = 0;
  float exposureShift = 0;
  float manualExposure = -20;  // below -12: no manual shift
  double calibTemp1 = 0, calibTemp2 = 0;
  glm::dmat3 calibMatrix1{1.0}, calibMatrix2{1.0};
  qint32 aeMaxIso = 6400;
  qint32 outputColorSpace = 0;
  float baselineExposure = -999;  // at or below -901: none
  qint64 maxJpegPixels = 67108864;
  qint64 maxPngPixels = 41943040;
  qint64 maxTiffPixels = 41943040;
  qint64 maxHeicPixels = 41943040;
  bool useBaselineExposure = true;
  bool dngFromRgb = false;
  unaligned_data_t previewBitmap;
  sliced_memory_manager sliceMemory{1024};
  QVector<float> customMatrix;   // replaces the computed matrix when it holds 12 values
  CorvidData_wrapper decoder;    // the processor's own, for the TIFF reader
  LAB2RGB_data_t labConversion;  // Lab and float samples to the output space
  bool skipCameraProfile = false;
  bool linearExposureReset = false;
  QByteArray pqProfile;
  QMap<QString, qint32> colorspaceOverride;  // "maker:model" without blanks, lower case -> -1..2

  explicit KMO_RawProcessor(KMO_Prefs* prefs);
  KMO_RawProcessor(const KMO_RawProcessor&) = delete;
  KMO_RawProcessor& operator=(const KMO_RawProcessor&) = delete;

  // Resets the copies of the raw file's records.
  void initCorvid();
  // Empties the three images and their metadata; slice memory stays.
  void clearData();

  int getStartingImageIndex(int defaultIndex, int requested, bool preferExternal) const;
  int getNextImageIndex(int current, bool preferExternal) const;

  // The shown size of a decoded raw file and the size of its sliced data.
  static void getImageSize(Corvid* raw, QSize& size, QSize& dataSize, bool halfXTrans);

  // Whether a sliced loop over that many slices should run in parallel.
  static bool canMultitask(int sliceCount);
  // Lowers the process-wide number of parallel jobs to n (at least 1).
  static void adjustCPUCount(int n);
  // Job size for splitting `total` items over the workers.
  static int optJobSize(int total, int align);
  // The process-wide number of parallel jobs (computed when first needed).
  static int maxParallelJobs();
  // Sets that number as it stands (at least 1), for benchmarks and tests.
  static void setMaxParallel(int n);

  // Whether the open file must be processed again before the GPU can show it.
  bool needReload() const;
  // The image kind code of the current raw data.
  int currentImageGPURenderCaps() const;

  // Ends every rendering of the raw image: marks it for the GPU with a new
  // generation, or renders plane 2 into the RGBA plane 0. 0, or 2 when the
  // RGBA plane could not be allocated.
  int processSlicedData();
  // 0 when plane 0 of image 0 has slices for a CPU rendering; 2 when the
  // grid is empty or the allocation failed.
  int allocateSlicedRGBIfNeeded();
  // Copies plane 2 (plane 3 for a rotated sensor) into half floats in plane
  // 4. Plane 4 is either a complete copy or empty.
  void allocateAndCopyHalfFloatData(SubImage_sliced& sliced, float maxValue);
  // The 8192-bin histogram of the rendered raw image; returns its count.
  uint calcHistSliced(level_histogram_t& histogram);

  // Parses "maker:model:value;..." into the override map; parts without
  // three fields or with a non-numeric value are skipped.
  static void parseColorspaceOverride(const QString& text, QMap<QString, qint32>& overrides);
  // The override key of a maker index and model.
  static QString colorspaceOverrideKey(const QString& maker, const QString& model);

 private:
  void buildCodeTables();
  int prefInt(const char* key) const;
};
