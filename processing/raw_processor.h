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
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <glm/mat3x3.hpp>

#include "decode/canon_heif_decoder.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/heic_reader.h"
#include "decode/jpeg_item.h"
#include "decode/jpeg_meta_data.h"
#include "decode/jpeg_parallel_decoder.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/base/xmp_whitebalance.h"
#include "processing/camera_icc_profiles.h"
#include "processing/histogram.h"
#include "processing/kmo_processing_data.h"
#include "processing/output_colorspace.h"
#include "processing/raw_processing_preset.h"
#include "processing/sliced_intersect_item.h"
#include "processing/sliced_memory_manager.h"
#include "processing/sub_image_data.h"
#include "processing/wb_calibration.h"
#include "processing/wb_item.h"
#include "processing/wb_presets_table.h"
#include "rawlib/corvid.h"
#include "vocab/oedata_item.h"
#include "vocab/pref_key_t.h"
#include "vocab/pref_map.h"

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
  // Whether one of the three images is decoded and ready to show, and
  // whether one has any state at all (also present in the file only).
  bool holdsDecodedImage() const {
    for (const SubImage_data& image : images)
      if (image.holdsData()) return true;
    return false;
  }
  bool holdsAnyImage() const {
    for (const SubImage_data& image : images)
      if (image.flags) return true;
    return false;
  }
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
  // The side of the slices, and the largest tile side the display's
  // textures take (128..65536), known once its OpenGL context is.
  static constexpr int kSliceSide = 1024;
  qint32 maxTileSide = 65536;
  sliced_memory_manager sliceMemory{kSliceSide};
  QVector<float> customMatrix;   // replaces the computed matrix when it holds 12 values
  QVector<float> customToneCurve;  // the tone curve stored with the open file; empty when none
  // The processor's own decoder for the TIFF reader's metadata, made on
  // first use: most processors never read a TIFF file this way, and the
  // decoder's records fill most of a megabyte.
  CorvidData_wrapper& tiffMetadataDecoder();
  LAB2RGB_data_t labConversion;  // Lab and float samples to the output space
  bool skipCameraProfile = false;
  bool linearExposureReset = false;
  QByteArray pqProfile;
  QMap<QString, qint32> colorspaceOverride;  // "maker:model" without blanks, lower case -> -1..2
  cameraICCProfiles cameraProfiles;  // camera profiles, built in and from the user's folder

  explicit KMO_RawProcessor(KMO_Prefs* prefs);
  KMO_RawProcessor(const KMO_RawProcessor&) = delete;
  KMO_RawProcessor& operator=(const KMO_RawProcessor&) = delete;

  // Sets the largest tile side; the slices are made no larger. Their side
  // changes only while the processor holds no image, as slices cannot go
  // back to pools of another side.
  void setMaxTileSide(int side);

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

  // ---- Levels, exposure and white balance of the raw data ----
  // A baseline exposure at or below this value means "none".
  static constexpr float BLE_notset = -901.0f;

  // Black and white levels (raw_processor_levels.cpp).
  void adjustBL(Corvid* raw);
  bool tryAdjustBlack(Corvid* raw, float black[4], float& scale) const;
  void adjustWhite(const float black[4], float scale);
  void adjustMonochromeBL();
  quint32 calcDataMaxAndBlack(float dataMax, bool fixedMax);

  // Over- and under-exposure levels and automatic exposure
  // (raw_processor_exposure.cpp).
  void calcOELevels(bool keepMax, const oedata_item_t* item, quint32 black);
  float histogram2max() const;
  std::array<float, 4> openedOELevels(bool withExposure) const;
  std::array<float, 4> openedUELevels() const;
  float getUEShift3() const;
  float getUELevel3() const;
  int calcMax();
  float limitETTRExposure(float shift) const;
  float getFullBLE() const;

  // The white-balance table (raw_processor_wb_table.cpp).
  static QString index2wbname(int code);
  int wbnameToCWBIndex(const QString& name) const;
  float WBMatch(int index, const QVector<float>& multipliers) const;
  int findCameraAutoWBMode() const;
  void setWBmode(int index, bool wrap);
  void setCustomWBCoeffs(const QVector<float>& multipliers);
  bool setCustomWB(const QVector<float>& multipliers);
  void setWBtable(int forced, int nextCamera, bool keepCustom, const xmp_whitebalance_t& xmp);
  bool setWBtableFromRaw(bool& filled);
  void setWBtableBuiltIn(bool skipFixed);

  // Automatic and sampled white balance (raw_processor_auto_wb.cpp).
  void calcAutoWB(const xmp_whitebalance_t& xmp);
  void calcAutoWB_sliced(float* out, const QRect& rect, int margin);
  bool setCustomWB(QPointF point, int radius);
  bool calcAutoWB_sliced_point(float* acc, const sliced_intersect_item_t& piece);
  bool halfSizedFloat4Bitmap() const;

  // Colour temperature and tint of the rendered white balance.
  void calcCCTandTint(int* temperature, int* tint) const;

  // White-balance calibration of the open file (raw_processor_calibration.cpp).
  void readWbcalcData(Corvid* raw);
  static QVector<float> readMultishotWB(Corvid* raw);
  static int exif2CCT(int code);
  static const cm1data_item_t* find_cm1data(unsigned int maker, const char* model);
  static const calibration_item_t* find_calibration_data(unsigned int maker, const char* model);

  // Tone tables (raw_processor_tone_curves.cpp).
  static void tone_curve(uchar* lut, int len, float shift, int curve);
  static void tone_curve32Alpha(quint32* lut, int len, float shift, int curve);
  QString toneCurveName() const;
  static int toneCurveIndex(const QString& name);

  // Raw data to the float and code planes of image 0 (raw_processor_convert.cpp).
  int bayer2slices(CorvidData_wrapper* raw, float* black, float scale);
  int linear2slices(CorvidData_wrapper* raw, float* black, float scale);

  // ---- Processing ahead of the display (raw_processor_exchange.cpp) ----
  // Everything besides the decoded file that decides what processFile makes:
  // the settings the processor holds, the preferences it reads, the white
  // balance and image handed in. Two processors whose inputs are equal turn
  // the same decoded file into the same images, sample for sample.
  struct processing_inputs_t {
    xmp_whitebalance_t wb;
    int showIndex = 0;
    bool noRender = false;
    qint32 altMatrixMask = 0, toneCurve = 0, aeMaxIso = 0, outputColorSpace = 0, maxTileSide = 0, sliceSide = 0;
    qint32 wbIndex = 0, defaultWbIndex = 0;
    bool exposureCorrection = true, useBaselineExposure = true, dngFromRgb = false, linearExposureReset = false;
    float toneShift = 0, exposureShift = 0, manualExposure = 0, minExposureShift = 0, maxExposureShift = 0;
    qint64 maxJpegPixels = 0, maxPngPixels = 0, maxTiffPixels = 0, maxHeicPixels = 0;
    QVector<float> customMatrix, customToneCurve;
    QByteArray pqProfile;
    QMap<QString, qint32> colorspaceOverride;
    LAB2RGB_data_t labConversion;
    quint32 gpuFlags = 0;
    const void* scene = nullptr;
    pref_map_t<QString> prefStrings;
    pref_map_t<qint32> prefInts;
    pref_map_t<float> prefFloats;
    bool operator==(const processing_inputs_t& other) const;
    bool operator!=(const processing_inputs_t& other) const { return !(*this == other); }
  };
  // The inputs of a processFile call with these arguments as the processor
  // stands now.
  processing_inputs_t processingInputs(const xmp_whitebalance_t& wb, int showIndex, bool noRender) const;
  // Gives this processor the settings of `inputs` (not the preferences: both
  // processors read the same preference object).
  void takeSettings(const processing_inputs_t& inputs);
  // Exchanges everything an open file left in the two processors (images
  // with their slices and slice pools, records, tables, rendering data and
  // settings) with `other`. Both must have the same slice side.
  void exchangeOpenFile(KMO_RawProcessor& other);
  // Exchanges only what opening a lone non-raw image makes (its images with
  // their slices and slice pools, records and the decoder records an open
  // clears): the rendering data and tables a raw file left stay with each
  // processor, as they stay when such an image is opened.
  void exchangeOpenImage(KMO_RawProcessor& other);

  // ---- Opening a file: the raw data road, previews and non-raw images ----
  // Fills the three images from a decoded raw file and/or a non-raw cache
  // item (raw_processor_open.cpp). 0, or the code of the failed road.
  int processFile(CorvidData_wrapper* raw, JpegItem* item, int showIndex, const xmp_whitebalance_t& wb,
                  bool noRender);
  // The raw data road (raw_processor_road.cpp): levels, layout, conversion,
  // automatic white balance and the first rendering. Releases the decoder's
  // cache slot exactly once.
  int processRAWFile(const QString& fileName, CorvidData_wrapper* raw, const xmp_whitebalance_t& wb,
                     bool noRender);
  // Chooses the slice layout of image 0, allocates its planes and converts
  // the raw data: the estimated data maximum (at least 1), or -1 on failure.
  float allocateSlicedData(CorvidData_wrapper* raw);
  // Called on the processing thread once allocateSlicedData has laid image 0
  // out, before its planes are filled, when the image is rendered on the
  // CPU: its tile count and the side of its RGBA tiles. Unset, nothing is
  // called.
  std::function<void(int tiles, int side)> cpuLayoutKnown;
  // The side of the RGBA tiles a CPU rendering of the current raw data makes.
  int rgbaSliceSide() const;
  bool isXTrans() const;
  // Stage times of the last processFile, in milliseconds (-1: not run):
  // an image decoded here (a JPEG whose bytes the cache read, a PNG, TIFF
  // or HEIF file it did not decode), the raw data or a decoded image put
  // into slices, the half-float copy, the automatic white balance and the
  // first rendering of the raw data.
  struct road_times_t {
    float decoded = -1, sliced = -1, halfFloat = -1, autoWB = -1, processed = -1;
  } roadTimes;

  // Previews and non-raw images into images 1 and 2 (raw_processor_jpeg.cpp,
  // raw_processor_images.cpp).
  // The metadata the cache's reader read with a JPEG, into image `index`.
  void takeDecodedJpegMeta(const JpegItem& item, int index);
  // Slices a JPEG into image `index` while the cache's reader decodes its
  // rows; false when the decode failed or stopped.
  bool readStreamedJpeg(JpegItem* item, int index, const QString& path, int flip, QSize& size, float refAspectA,
                        bool analyze, int refOrientation, float refAspectB);
  void readJpegData(JpegItem* item, int index, const QString& path, int flip, QSize& size, float refAspectA,
                    bool analyze, int refOrientation, float refAspectB, bool onDemand);
  bool saveOnDemandData(JpegItem* item, int index, int flipCode);
  bool unpackOnDemandImage(int index);
  int readTIFFData(JpegItem* item, int index, QSize& size, const QString& path, int& orientation);
  int readPNGorHEICData(bool isHeif, JpegItem* item, int index, QSize& size, const QString& path, bool onDemand);
  void fillRGBColordata(int index, const rgb_color_info_t& info);
  void extractCorvidThumbnail(CorvidData_wrapper* raw, const QString& path, bool onDemand);
  // Whether the decoder holds its embedded preview decoded to RGBA.
  static bool holdsDecodedPreview(const CorvidData_wrapper* raw);
  static int calc_xflip(int flip, float refAspectA, bool analyze, int refOrientation, float refAspectB,
                        JPEG_Meta_data& meta, int width, int height);
  // Steps of processFile: the external JPEG beside a raw file or preview,
  // a TIFF, PNG or HEIF item (its mapped result code), and the camera ICC
  // profile of a converted raw image.
  void readExternalJpeg(CorvidData_wrapper* raw, JpegItem* item, const QString& path, int showIndex, QSize& size);
  int readStillImage(JpegItem* item, const QString& path, int showIndex, QSize& size);
  void applyCameraICCProfile(CorvidData_wrapper* raw);
  // The HEIF decoders the readers call; tests put their own in.
  heif_reader_calls_t heifCalls;
  canon_heif_decoder heifDecoder;

  // ---- Colour profiles (raw_processor_color_profile.cpp) ----
  // The output colour space of an index clamped to 0..3.
  static const output_colorspace_t* profileByIndex(int index);
  // Chooses rgbCam for the open raw file: its own matrices where allowed,
  // else the built-in table, else the decoder's matrix.
  void setColorProfile(const QString& fileName);
  // Names the colour profile of imageMeta[index] (and builds it from EXIF
  // chromaticities where needed).
  void combineColorProfileData(int index);

  // ---- Re-rendering (raw_processor_reprocess.cpp) ----
  void reprocessFile();
  // 2 when there is nothing to render, else the rendering's result.
  int reprocessFile_internal();
  int convertFloat2sRGBA(int white, int range);
  raw_processing_preset_t processingPreset() const;
  static float queryBaselineExposure(CorvidData_wrapper* raw, KMO_Prefs* prefs);

  // Rotated-sensor and X-Trans data to the planes of image 0
  // (raw_processor_rotated.cpp, raw_processor_xtrans.cpp): 0, or 3 when the
  // file has no one-colour 16-bit image.
  int fr2slices(CorvidData_wrapper* raw, float* black, bool withRawPlane);
  int fxt2slices(CorvidData_wrapper* raw, float* black, bool halfSize);

  // Monochrome data (raw_processor_monochrome.cpp, raw_processor_bw_open.cpp).
  // A manual exposure below this value means automatic exposure.
  static constexpr float EC_MINIMAL_MANUAL = -12.0f;
  static constexpr float EC_MAXIMUM_MANUAL = 12.0f;
  // The range of the manual exposure correction in EV, process-wide; set
  // once at start from the preferences.
  static float kmo_min_exposure_shift;
  static float kmo_max_exposure_shift;
  int processBWImage(CorvidData_wrapper* raw, bool skipRendering);
  int allocateBWSlices();
  int gray2slices(CorvidData_wrapper* raw);
  // The rendering of a monochrome raw image.
  int reprocessFile_internal_BW();
  void reprocessFile_internal_BW_sliced();
  bool canSwitchToMonochrome() const;
  // Ends a rendering of the raw image: handed to the GPU as image kind
  // `kind` with a new generation, or drawn into plane 0 on the processor.
  void markRenderedByGPU(quint32 kind);
  void markRenderedByCPU();

 private:
  // The swaps exchangeOpenImage makes, without its locks.
  void swapOpenImage(KMO_RawProcessor& other);
  void setForwardMatrixProfile();
  void setTableMatrixProfile(const int32_t coeffs[12]);
  const QVector<float>& wbMultipliersAt(int index) const;
  int settleWbIndex() const;
  void setRenderMatrix();
  int renderWhitePoint();
  void buildCodeTables();
  int prefInt(const pref_key_t& key) const;

  std::unique_ptr<CorvidData_wrapper> tiffDecoder;
  // Decodes the JPEG files shown on threads; made at the first, its buffers
  // kept for the next.
  std::unique_ptr<KMO_JpegParallelDecoder> parallelJpeg;
};
