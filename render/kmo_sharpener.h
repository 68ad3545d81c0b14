#pragma once
// KMO_Sharpener: the on-screen unsharp mask of one scene. The frame is drawn
// into an off-screen buffer, blurred horizontally and vertically through two
// more buffers with a Gaussian kernel, and written to the screen as
// image x (1 + amount) - blurred x amount. Two settings (radius and amount)
// exist; the state picks none (-1), the first (0) or the second (1).
#include <QOpenGLFunctions>
#include <QVector2D>
#include <QVector>
#include <array>

class KMO_SharpenShader;
class QObject;
class QOpenGLFramebufferObject;
struct opengl_caps_t;

// The blur kernel of one radius: neighbouring Gaussian taps merged in pairs
// into one linearly filtered fetch each.
struct kmo_blur_kernel_t {
  static constexpr int kMaxPairs = 12;
  int taps = 0;   // Gaussian taps on one side, centre included (at most 23)
  int pairs = 0;  // fetches on one side, centre included: the shader's BLUR_RADIUS
  std::array<float, kMaxPairs> weights{};
  std::array<float, kMaxPairs> offsets{};  // texels from the centre
};

class KMO_Sharpener : protected QOpenGLFunctions {
 public:
  KMO_Sharpener();
  ~KMO_Sharpener();
  KMO_Sharpener(const KMO_Sharpener&) = delete;
  KMO_Sharpener& operator=(const KMO_Sharpener&) = delete;

  // The scene's initGL calls this with its context current.
  void initFunctions();

  // Builds or keeps the programs of both settings and stores the amounts; a
  // `sigma2` of 0 or less means there is no second setting. The caller makes
  // the scene's context current.
  void setupSharpener(opengl_caps_t* caps, float sigma1, float amount1, float sigma2, float amount2,
                      QObject* parent);
  // Builds the blur program and the kernel of setting `index` (0 or 1).
  void setupSingleShader(opengl_caps_t* caps, int index, float sigma, QObject* parent);
  // The smallest power of two strictly above `n`, within 2 to 65536.
  static int npot(int n);
  // Makes the three buffers hold `width` x `height` pixels (they only grow)
  // and points the quad's texture coordinates at that part of them.
  void setupBuffers(opengl_caps_t* caps, int width, int height);
  // The kernel of a radius.
  static kmo_blur_kernel_t kernel(float sigma);

  // Whether a frame is sharpened: frame buffers exist, a setting is chosen
  // and the window sharpens at all.
  bool applies(const opengl_caps_t* caps) const;
  // Before the scene draws a sharpened frame of `width` x `height` device
  // pixels: the buffers are made ready and the image buffer bound.
  void beginFrame(opengl_caps_t* caps, int width, int height);
  // After the scene drew into the image buffer: the blur passes and the
  // sharpen pass into `screenFramebuffer`.
  void finishFrame(opengl_caps_t* caps, int width, int height, unsigned screenFramebuffer);
  // Deletes the programs and buffers; radii, amounts, kernels and state stay.
  void releaseGL();

  std::array<KMO_SharpenShader*, 2> blurPrograms{};
  KMO_SharpenShader* sharpenProgram = nullptr;
  // The image buffer, the horizontal-blur buffer and the blur buffer.
  std::array<QOpenGLFramebufferObject*, 3> buffers{};
  std::array<int, 2> blurRadius{};  // tap pairs of each blur program
  std::array<float, 2> amounts{};
  int state = -1;
  bool enabled = true;
  int lastSettingIndex = 0;
  std::array<QVector<float>, 2> weights;
  std::array<QVector<QVector2D>, 2> horizontalOffsets;
  std::array<QVector<QVector2D>, 2> verticalOffsets;
  QVector<QVector2D> quadVertices;
  QVector<QVector2D> quadTexCoords;
  // The radius each setting's kernel was made for: a new radius always gets
  // its own weights, even when its number of tap pairs is unchanged.
  std::array<float, 2> kernelSigma{};

 private:
  void drawQuad(opengl_caps_t* caps, KMO_SharpenShader* program);
  void writeQuad(opengl_caps_t* caps, KMO_SharpenShader* program);
  bool functionsReady = false;
};
