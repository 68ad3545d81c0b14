#pragma once
// KMO_Scene: the display scene that a processed image is handed to. It
// uploads the image's planes as tiled textures (kmo_scene_upload.cpp),
// renders the shown frame off-screen for saving (kmo_scene_save_frame.cpp)
// and answers the raw processor's questions about GPU rendering.
//
// With a GPU raw processor (set by the view grid) the scene uploads the raw
// float data of an image and renders its display and exposure-mark
// textures on the GPU (kmo_scene_raw_generation.cpp); without one every
// image is rendered on the CPU.
#include <QImage>
#include <QString>
#include <QTimer>
#include <functional>

#include "processing/processing_scene.h"
#include "processing/sub_image_data.h"
#include "render/kmo_scene_base.h"

class KMO_RawGPUProcessor;
class KMO_RawProcessingShader;
struct KMO_Processing_data_t;
struct buffer_pair_t;
struct transform_buf_t;
class KMO_Compiled_Shader;
class KMO_Texture;

// Bit of SubImage_data::flags set when the exposure-mark planes are present.
constexpr quint32 kSubImageMarkPlanes = 0x004;

// Shows a failure of an upload to the user as a message box: its title and
// text.
using KMO_SceneReporter = std::function<void(const QString& title, const QString& text)>;

// Marks every texture of one of a scene's texture maps as out of date, so
// that the next upload of the shown image is not skipped as already present.
void invalidate_scene_cache_map(QMap<int, KMO_Texture*>& map);

class KMO_Scene : public KMO_Scene_Base, public KMO_ProcessingScene {
  Q_OBJECT

 public:
  KMO_Scene(opengl_caps_t* caps, KMO_Scene_SharedBlock* block, QOpenGLWidget* widget, QObject* parent);

  // Whether GPU raw processing and advanced resampling suit this GPU by
  // default, from the capabilities' version string.
  static bool goodForDefaultGPUProcessing(const QString& versionString);
  // The input kinds the scene's GPU raw processing renders.
  unsigned GPURenderCaps() const;

  // GPU raw processing (kmo_scene_raw_generation.cpp). The processor is the
  // view grid's, not owned; null when the scene renders on the CPU only.
  KMO_RawGPUProcessor* rawGPUProcessor = nullptr;
  // Builds the processor's programs when the context has float textures.
  void initRawProcessing(opengl_load_save_funcs_t& funcs) override;
  // Renders the display variant over the float tiles of `input` into the
  // sharp (`what` bit 1) and smooth (bit 4) textures of `slot`; false when
  // nothing was rendered. The context must be current.
  bool GpuGenerateTextures(KMO_Processing_data_t* data, int slot, KMO_Texture* input, unsigned what);
  // Renders the bound exposure-mark variant `shader` over the float tiles
  // of `input` into the exposure-mark textures of `slot`.
  void GpuGenerateOEUE(KMO_RawProcessingShader* shader, KMO_Processing_data_t* data, KMO_Texture* input, int slot);
  // The uniforms and the curve of the bound variant for input tiles of
  // `inputTileSize` texels.
  void setRawShaderUniforms(KMO_RawProcessingShader* shader, int inputTileSize, int graphicsMode,
                            KMO_RawGPUProcessor* processor, KMO_Processing_data_t* data);
  // The exposure-mark textures of `slot`: rendered on the GPU when the
  // processing asks for it and a variant exists, else uploaded from the
  // image's mark planes. True when textures were made.
  bool uploadOrGenerateOEUE(KMO_Processing_data_t* processing, KMO_Texture* floatTexture, int slot, int memoryMode,
                            bool buffered, SubImage_data* image);
  // The GPU path of an upload: float tiles, exposure marks and display
  // textures of `slot`; false (reported) when no display texture could be
  // rendered. `result` receives the texture kinds made.
  bool generateOnGPU(SubImage_data* image, KMO_Processing_data_t* processing, unsigned mask, int memoryMode, int slot,
                     unsigned parallelUpload, unsigned& result);

  // Upload (kmo_scene_upload.cpp).
  void setPhoto(int memoryMode, int kind, SubImage_data* image, const QString& profileKey,
                KMO_Processing_data_t* processing, unsigned parallelUpload);
  // Draws the textures of an image about to be shown into the spare slot
  // while the shown image stays on screen: the setPhoto of that image with
  // the same memory mode and processing data then only swaps the slots.
  // Only memory modes 2 and up keep a spare slot. False when nothing could
  // be drawn there; a later setPhoto then uploads as usual.
  bool prepareSpareSlot(int memoryMode, SubImage_data* image, KMO_Processing_data_t* processing,
                        unsigned parallelUpload);
  // Makes ahead, a few milliseconds' worth per turn of the event loop, the
  // textures the next upload of an image rendered on the CPU into `tiles`
  // RGBA tiles of `side` texels will draw into (display and exposure-mark
  // textures), in memory modes 2 and up (the spare slot, which nothing
  // shows from then). The renderer clears the memory of every new texture,
  // which costs the upload most of its time when it makes them itself. The
  // next setPhoto or prepareSpareSlot stops it; the upload makes whatever
  // is still missing. deinitGL ends it.
  void reserveUploadTextures(int memoryMode, int tiles, int side);
  // After the frame that shows an image setPhoto was given, in memory modes
  // 2 and up: makes ahead, in the same way, the spare slot's textures of
  // the kinds, number and edge the shown slot holds, so that the next page
  // (which uploads into the spare slot) finds them made. Only the first two
  // pages of a layout find the spare slot short of textures.
  void reserveSpareLikeShown();
  // True while reserveUploadTextures has textures left to make.
  bool reservingTextures() const { return reserveTimer.isActive(); }
  // Makes the textures reserveUploadTextures has left, one after the other,
  // for as long as `waiting` is true: for a caller that would otherwise
  // only wait.
  void reserveWhile(const std::function<bool()>& waiting);
  unsigned textureUpdateMask(SubImage_data* image) const;
  const sliced_image_t* activeFloatTexture(SubImage_data* image, KMO_Processing_data_t* processing) const;
  bool texturesNeedUpdate(SubImage_data* image, KMO_Processing_data_t* processing, int memoryMode, int slot);
  bool texturesMatchSlices(unsigned mask, unsigned rgbTileSize, unsigned markTileSize, int slot);
  unsigned uploadTextures(SubImage_data* image, unsigned mask, int memoryMode, int slot, bool buffered);
  bool uploadSingleTexture(bool needed, const QString& skipMessage, int slot, int memoryMode, unsigned buffered,
                           KMO_PBO_Array& buffers, QMap<int, KMO_Texture*>& textures, const sliced_image_t& planes,
                           unsigned flags, unsigned unit, unsigned internalFormat, unsigned format, unsigned type,
                           float scale);
  unsigned uploadFloatTextures(const sliced_image_t& planes, KMO_Texture* texture, bool half, bool buffered, float scale);

  // The shown image rendered off-screen, at most 4096 pixels on its longer
  // side; a null image when nothing can be rendered.
  QImage saveFrameToBuffer();

  // KMO_ProcessingScene: the GPU raw processor's variants.
  const KMO_RawShaderInfo* getShaderForFlags(quint32 capabilityBits, quint32 requestBits) override;
  bool supportsHalfFloat() const override;
  bool supportsParallelUpload() const override;

  // Uploads `map` as the colour-grading texture of `key`, replacing the one
  // `key` had, and records its use time. The caller keeps `map`. With
  // `makeCurrent` the scene's context is made current here and released at
  // the end; without it the caller has made it current.
  void setColorGradingMap(transform_buf_t* map, const QString& key, bool makeCurrent);
  // Looks for a graphics driver that forces anisotropic filtering, which
  // breaks the display shaders' exact texture lookups.
  void executeAnisoTest();

  // Grading maps and the anisotropic-filtering test (kmo_scene_grading.cpp,
  // kmo_scene_aniso.cpp).
  // The most maps the table keeps after an install.
  static constexpr int kMaxGradingMaps = 9;
  // Releases the map of `key`, or with an empty key every map but "zero".
  void clearColorGradingMap(const QString& key, bool makeCurrent);
  // Releases the least recently used map that is not protected.
  void clearExtraProfiles(bool makeCurrent);
  // Maps never evicted: the identity map "zero" and the maps of the
  // processing profiles, which every raw image is graded through.
  static bool isProtectedGradingKey(const QString& key);
  void clearAllGradingMaps() override;
  // Also ends a reservation of textures: the textures it fills are emptied
  // here, and the next initGL makes new ones in their place.
  void deinitGL() override;
  // Draws the test quad with the test texture through `shader`.
  void openglTestDraw(KMO_Compiled_Shader* shader, buffer_pair_t& quad, const QMatrix4x4& matrix,
                      const QMatrix4x4& channelMatrix, bool useGrading);

  // Where setPhoto reports its failures; a message box by default.
  KMO_SceneReporter reporter;

 public slots:
  // Compares the two renders of the anisotropic-filtering test; emits
  // ev_warn_aniso when they differ.
  void runCompareTest();

 signals:
  // The graphics driver forces anisotropic filtering or anti-aliasing, which
  // breaks the exact texture lookups of the display shaders.
  void ev_warn_aniso();

 private:
  void report(const QString& text);
  // Swaps the shown and the upload slot's textures of the kinds in `mask`.
  void swapSlots(unsigned mask, int shownSlot, int uploadSlot);
  // The textures one turn of the event loop makes: for `budgetNs`, at
  // least one; stops the reservation when none is left.
  void reserveTextureTurn(qint64 budgetNs);
  // One texture of the reservation, with the scene's context current; false
  // when none is left to make.
  bool reserveOneTexture();
  void stopReserving();
  // One kind of texture a reservation makes in the spare slot: `count`
  // RGBA tiles of `edge` texels with `flags`' filtering.
  struct reserve_target_t {
    KMO_Texture* texture = nullptr;
    int count = 0;
    int edge = 0;
    unsigned flags = 0;
  };
  void startReserving(const QVector<reserve_target_t>& targets);
  QTimer reserveTimer;
  QVector<reserve_target_t> reserveTargets;
  int reservedTextures = 0;
  // Set by setPhoto in memory modes 2 and up: the next frame shown starts
  // reserveSpareLikeShown.
  bool reserveAfterFrame = false;
};
