#pragma once
// KMO_Scene_Base: the graphics scene of one image window. It owns the tiled
// textures of the shown image, the compiled display shaders of every display
// mode and the display state the shaders need; the image is drawn with
// OpenGL under the scene's one item, the image item, which gives the image
// its size, orientation and place and paints the overlay grid. Its members
// live in files by topic: GL set-up (kmo_scene_base_gl.cpp), display modes
// (kmo_scene_base_modes.cpp), display state (kmo_scene_base_state.cpp),
// drawing (kmo_scene_base_draw.cpp) and the copy into another window
// (kmo_scene_base_copy.cpp).
#include <QGraphicsScene>
#include <QMap>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPen>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>
#include <array>

#include "processing/sliced_descr.h"
#include "render/kmo_channel_mask.h"
#include "render/kmo_frame_inputs.h"
#include "render/kmo_pbo_array.h"
#include "render/kmo_sharpener.h"
#include "render/nearest_sampler.h"

class KMO_Compiled_Shader;
class KMO_Texture;
class OverlayGridItem;
class QGraphicsView;
class QOpenGLFramebufferObject;
class QPaintDevice;
class QProgressDialog;
class QWidget;
struct KMO_Scene_SharedBlock;
struct opengl_caps_t;
struct opengl_load_save_funcs_t;

// Texture flags of a scene.
enum : unsigned {
  TEXFLAG_BICUBIC = 1,         // bicubic upsampling requested
  TEXFLAG_MEDIAN = 2,          // median downsampling requested
  TEXFLAG_MIPMAP = 4,          // mipmapped textures
  TEXFLAG_LINEAR = 8,          // linear texture filtering
  TEXFLAG_SHADER_SAMPLES = 16, // the display shader resamples or marks focus
  TEXFLAG_SYNC_UPLOAD = 32,    // glFinish after uploads and frames
  TEXFLAG_AREA = 64,           // area downsampling requested
};

// The over- or under-exposure thresholds of the four raw channels: red,
// green, blue, second green.
using kmo_thresholds_t = std::array<float, 4>;

constexpr float kOverExposureOff = 100000.0f;  // a level never reached
constexpr float kUnderExposureOff = -1.0f;
// The largest window of the area downsampling, in texels: a tiny zoom must
// not let one fragment fetch thousands of texels.
constexpr float kAreaDiameterMax = 16.0f;

class KMO_Scene_Base : public QGraphicsScene, protected QOpenGLFunctions {
 public:
  KMO_Scene_Base(opengl_caps_t* caps, KMO_Scene_SharedBlock* block, QOpenGLWidget* widget, QObject* parent);
  ~KMO_Scene_Base() override;

  virtual void clearAllGradingMaps();
  virtual void initRawProcessing(opengl_load_save_funcs_t& funcs);
  virtual void deinitGL();

  // GL set-up and tear-down (kmo_scene_base_gl.cpp).
  QStringList initGL(bool initCaps, unsigned disabledModes, opengl_load_save_funcs_t& funcs, bool clearScreen,
                     bool saveBinaries, int progressSteps, bool lateProgress, QProgressDialog** progressOut,
                     QWidget* hideOnProgress, QWidget* otherWidget);
  void unloadTextures();

  // Display modes (kmo_scene_base_modes.cpp).
  unsigned getShaderMask() const;
  int getShaderCaps() const;
  void setCurrentShader(unsigned mode);
  void _selectShader(int resampleMode, int downsampleMode, int focusDisplay, int focusPeakingMode);

  // Display state, image states and view position (kmo_scene_base_state.cpp).
  void setFocus(float opacity, unsigned modes);
  void setBackground(int grey);
  void updateFramePen();
  void setOverlayParams(int index, unsigned flag, int divX, int divY);
  void setChannelMask(KMO_ChannelMask channel);
  void showOESecondary(bool on);
  void showUESecondary(bool on);
  void setOrientationAndFrame(int orientation);
  void setFrame();
  static QTransform orientation2transform(int orientation, int rotation);
  // The image item's rotation in degrees and mirror of an orientation, for
  // orientations 0 to 9 (others: none).
  static int orientationAngle(int orientation);
  static bool orientationMirrored(int orientation);
  QSizeF currentImageSize() const;
  void emptyScreen();
  OverlayGridItem* addItemIfNeeded();
  void setNoImage();
  void setUnsupportedImage(bool valid);
  QPointF viewCenter() const;
  void setCenter(QPointF fraction);

  // Copy of a shown image from another scene (kmo_scene_base_copy.cpp);
  // false, with nothing changed, while this scene has no GL resources (its
  // window was never on screen).
  bool copyDataFrom(KMO_Scene_Base* source, int kind, int memoryMode, int window);
  bool copyTextureArray(KMO_Texture* source, KMO_Texture* target, int memoryMode);

  // Drawing (kmo_scene_base_draw.cpp): the tiles of texture slot `slot`.
  int openglDraw(KMO_Compiled_Shader* shader, const QMatrix4x4& projection, const QMatrix4x4& channelMatrix,
                 const QRectF& visible, float zoom, unsigned tileSize, int slot);
  QRectF vpOnScene(QRect& viewportRect) const;
  // The inputs of a frame of the image in texture slot `slot` on `device`,
  // placed as the image item and the first view place the shown image.
  // Needs the image item and a view.
  kmo_frame_inputs_t frameInputs(const QPaintDevice& device, int slot);

  // The frame of the image about to be shown, drawn ahead off-screen
  // (kmo_scene_base_prepared.cpp). A paint whose inputs equal the ones it
  // was drawn from copies it instead of drawing the tiles.
  // Draws the frame of the textures of `slot` as the shown image's frame is
  // placed, with the context current; true when it is drawn (or already
  // was). Nothing is drawn when the image item's rectangle is not the one
  // of `layout`: the image would lie elsewhere.
  bool drawFrameAhead(int slot, const sliced_descr_t& layout);
  // Forgets the frame drawn ahead; its buffer is kept for the next one.
  void dropPreparedFrame() { preparedFrameValid = false; }
  bool hasPreparedFrame() const { return preparedFrameValid; }

  // The view that shows the scene first, or null.
  QGraphicsView* firstView() const;

  OverlayGridItem* imageItem = nullptr;
  int overlayIndex = -1;
  int overlayFlag = 0;
  int overlayDivX = 1;
  int overlayDivY = 1;
  QMatrix4x4 channelMatrix;
  kmo_thresholds_t oeLevels, ueLevels;              // effective: what the shader gets
  kmo_thresholds_t activeOELevels, activeUELevels;  // what the exposure-mark switches set
  kmo_thresholds_t storedOELevels, storedUELevels;  // thresholds of a copied image
  int orientation = 1;
  int tileSize = 1024;
  QMap<int, KMO_Texture*> sharpTextures, markTextures, smoothTextures;
  KMO_Texture* floatTexture = nullptr;
  int currentSlot = -1;
  bool texturesValid = false;
  KMO_PBO_Array pboArray;
  // Reads the smooth textures as sharp ones where the sharp textures
  // borrow them (see KMO_Texture::borrow).
  KMO_NearestSampler nearestSampler;
  float alpha = 1.0f;
  sliced_descr_t slices;
  KMO_ChannelMask channel = CHANNEL_RGB;
  QString profileKey;
  int gradingTexture = -1;
  unsigned textureFlags = 0;
  QVector<KMO_Compiled_Shader*> shaders;
  int currentShader = 0;
  uint copyFramebuffer = 0;
  QPointer<QOpenGLWidget> glWidget;  // not owned
  opengl_caps_t* caps;            // not owned
  bool glInitialised = false;
  bool imageShown = false;
  KMO_Scene_SharedBlock* shared;  // not owned
  int cleaned = 0;
  int copiedKind = -1;

  // On-screen sharpening and grading-map bookkeeping.
  KMO_Sharpener sharpener;
  // The shared block's count of map releases when the grading texture was
  // looked up: any later release makes the scene look it up again.
  quint64 gradingTextureReleases = 0;

  // The frame drawn ahead, its inputs and the tiles it drew.
  QOpenGLFramebufferObject* preparedFrame = nullptr;
  kmo_frame_inputs_t preparedInputs;
  int preparedDrawn = 0;
  bool preparedFrameValid = false;

 protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override;

  // Sets the first view's reference to the image item.
  void linkImageItem(OverlayGridItem* item);
  // The active thresholds of one kind of exposure mark of a copied image:
  // the stored ones when `on`, else `off` in every channel.
  void showSecondaryMarks(bool on, kmo_thresholds_t& active, const kmo_thresholds_t& stored, float off);
  // Copies the overlay grid values into the item.
  void applyOverlay(OverlayGridItem* item) const;
  // A one-pixel pen of the background grey.
  QPen framePen() const;
  // Removes and deletes the image item.
  void dropImageItem();
  // Empties every texture of the three maps and the float texture.
  void emptyAllTextures();
  // The slot the shown image is drawn from: the current slot, or one without
  // textures while no image was set.
  int shownTextureSlot() const { return currentSlot < 0 ? kNoTextureSlot : currentSlot; }
  static constexpr int kNoTextureSlot = -1000;
  // The textures of a kind in `slot` when they cover the scene's tiles, or null.
  KMO_Texture* slotTexture(const QMap<int, KMO_Texture*>& textures, int slot) const;
  // The clear and the tiles of a frame into the bound frame buffer, the
  // viewport left on the whole frame; the tiles drawn.
  int drawImage(const kmo_frame_inputs_t& in);
  // Copies the frame drawn ahead into the widget's frame buffer when it was
  // drawn from inputs equal to `in`.
  bool copyPreparedFrame(const kmo_frame_inputs_t& in);
  // Deletes the frame drawn ahead and its buffer, with the context current.
  void releasePreparedFrame();
  // The grading map openglDraw would bind, or -1; nothing is bound.
  int gradingMapInUse() const;
  void destroyShaders();
  // The resampling uniforms of a resampling shader for the effective zoom.
  void setResampleUniforms(KMO_Compiled_Shader* shader, float effectiveZoom);
  // Binds the grading map of the profile key on unit 3; false when grading
  // is off or the key has no map.
  bool bindGradingMap();
};
