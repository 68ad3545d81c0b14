#pragma once
// What the colour-management, sharpening and colour-data apply blocks need
// of the running program: the raw processors, the main scene, the display
// profile, the non-RAW cache's and the thumbnail readers' conversion data.
#include <QByteArray>

struct LAB2RGB_data_t;

class KMO_ColourApplyPort {
 public:
  virtual ~KMO_ColourApplyPort() = default;

  // The main view's raw processor: its working colour space, and the
  // colour space the open file brings (negative when none).
  virtual int internalProfile() = 0;
  virtual int fileProfile() = 0;
  // Sets the working colour space of both raw processors (main view and
  // view grid).
  virtual void setInternalProfile(int index) = 0;
  // The main view shows an embedded preview or a paired JPEG without raw data.
  virtual bool showsImageWithoutRaw() = 0;
  virtual bool isXTrans() = 0;

  // The main scene.
  virtual void setSceneColorManaged(bool on) = 0;
  virtual bool screenSharpeningAvailable() = 0;
  virtual bool framebufferObjects() = 0;
  virtual void runAnisoTest() = 0;
  // Rebuilds the display colour maps; `withProgress` shows the progress
  // dialog while it runs.
  virtual void makeDisplayProfiles(bool rebuildAll, int previousProfile, bool withProgress) = 0;
  // Lets pending events (repaints among them) run, user input excluded.
  virtual void processEvents() = 0;
  virtual void forceImageRefreshNow() = 0;
  virtual void updateAllViews() = 0;

  // Conversion data for Lab and float samples: the thumbnail readers' copy
  // (published), and the non-RAW cache's and both raw processors'.
  virtual void publishThumbnailConversion(const LAB2RGB_data_t& data) = 0;
  virtual void setImageConversion(const LAB2RGB_data_t& data, bool cmykAsGray) = 0;

  // The thumbnail colour profile.
  virtual QByteArray displayProfileData() = 0;
  // The ICC bytes of output colour space `index`.
  virtual QByteArray outputSpaceProfile(int index) = 0;
  // The published thumbnail colour-space index; negative for none.
  virtual int publishedThumbnailSpace() = 0;
  virtual void setThumbnailColorProfile(int index, const QByteArray& profile, const QByteArray& display) = 0;
  virtual void rememberFilmstripPosition() = 0;
  virtual void restoreFilmstripPosition() = 0;
  virtual void requestVisibleThumbnails() = 0;
  // Rewrites the external-program action texts.
  virtual void updateProgramLabels() = 0;
};
