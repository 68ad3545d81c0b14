// The main window's colour-management message boxes and its reaction to
// graphics driver settings that break the display's texture lookups.
#include <QDebug>
#include <QMessageBox>

#include "mainwindow/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "lifecycle/lifecycle_controller.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "views/display_controller.h"
#include "mainwindow/base/layout_ports.h"

namespace {

// Shows colour-management messages and, when forced driver filtering is reported, switches off the
// features the warning names. The warning comes first, then grading, the preferences and GPU
// rendering are turned off, and last the displayed image is marked stale and shown again. The
// preferences are changed even when there is no scene or image.
const char* const kAnisoTitle = "Incompatible graphics driver settings";
const char* const kAnisoText =
    "You have forced Texture Anisotropic Filtering and/or Texture Anti-Aliasing ON for all programs in video driver "
    "settings.<p><b>Several Kelmora features are not compatible with this mode:</b><ul><li>Color management<li>RAW "
    "GPU Processing<li>On-screen sharpening</ul><p>\tPlease switch this global override off, leaving anisotropic "
    "filtering ON only for the programs that need it;<p>alternatively, you can create a separate profile for Kelmora "
    "with:<ul><li>Anisotropic filtering: Controlled by Application<li>Antialiasing: Controlled by Application</ul>and "
    "<b>restart Kelmora after that and turn on needed features via Preferences.</b>.<p>Currently features listed "
    "above are OFF; these features can be switched ON only after Anisotropic Filtering setting is adjusted as per "
    "above and the program is restarted.";

}  // namespace

// The texts carry HTML, hence the rich text format. exec() blocks until the box is closed, so
// whatever a caller does next waits for the user.
void KMO_MainWindow::showColourMessage(int icon, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::RichText);
  if (prefInt(prefs, pref_key::DialogsFont) > 0) box.setStyleSheet(style.dialogStyle);
  box.exec();
}

void KMO_MainWindow::warnAnisoFiltering() {
  qDebug() << "ANISO warn started";
  if (colourMessage) colourMessage(QMessageBox::Warning, QString::fromLatin1(kAnisoTitle), QString::fromLatin1(kAnisoText));
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (scene) {
    // Grading is switched off before the maps go, so the flag no longer asks for maps that are
    // about to be removed.
    gui.viewGrid->sharedBlock.gradingEnabled = false;
    scene->clearColorGradingMap(QString(), true);
  }
  prefs.setInt(pref_key::ColorManagement, 0);
  qDebug() << "ANISO warn: color management disabled";
  if (rawProcessor) rawProcessor->outputColorSpace = 0;
  prefs.setInt(pref_key::OnScreenUSMEnable, 0);
  barLayoutPort().setupProcButtons();
  prefs.setInt(pref_key::GPUProcessing2, 0);
  openingController_->setGPURendering(lifecycleController_->GPURenderingPossible());

  // The settings above are already off at this point; the rest only matters for an image on
  // screen.
  if (!rawProcessor || !scene) return;
  if (!rawProcessor->holdsDecodedImage()) return;
  // Reprocessing needs the data in images[0]. A decoded image without it skips this step but is
  // still uploaded and displayed again.
  if (rawProcessor->images[0].holdsData()) rawProcessor->reprocessFile();
  // The image is uploaded again, now without grading.
  for (QMap<int, KMO_Texture*>* map : {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
    invalidate_scene_cache_map(*map);
  // KMO_Texture::sameGeneration() never matches 0, so the float texture counts as outdated without
  // being deleted.
  if (scene->floatTexture) scene->floatTexture->generation = 0;
  scene->texturesValid = false;
  // Has to follow the invalidation above, or the display could reuse textures made for the graded
  // image.
  if (openingRoad) openingRoad->display().displayImage(false);
  displayController_->turnUE();
  displayController_->turnOE();
}
