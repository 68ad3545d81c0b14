#include "mainwindow/command_bindings.h"

#include <QAbstractButton>
#include <QAction>
#include <iterator>

#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/opening_controller.h"
#include "culling/control/culling_controller.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/channel_views.h"
#include "views/control/exposure_commands.h"
#include "views/control/marks_commands.h"
#include "views/control/sharpening_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/control/zoom_control.h"

namespace {

using O = KMO_OpeningController;
using H = KMO_HelpController;
using F = KMO_FoldersController;
using C = KMO_CullingController;
using X = KMO_FileOpsController;
using Z = KMO_ZoomControl;
using W = KMO_WhiteBalanceCommands;
using E = KMO_ExposureCommands;
using G = KMO_ChannelViews;
using M = KMO_MarksCommands;
using S = KMO_SharpeningCommands;
using V = KMO_WindowsController;
using B = KMO_BrowseModesController;
using T = KMO_ThumbnailsController;
using P = KMO_PrefsController;
using L = KMO_LayoutController;
using Y = KMO_LifecycleController;

template <typename T>
constexpr kmo_controller_t idOf();
template <>
constexpr kmo_controller_t idOf<O>() { return kmo_controller_t::Opening; }
template <>
constexpr kmo_controller_t idOf<H>() { return kmo_controller_t::Help; }
template <>
constexpr kmo_controller_t idOf<F>() { return kmo_controller_t::Folders; }
template <>
constexpr kmo_controller_t idOf<C>() { return kmo_controller_t::Culling; }
template <>
constexpr kmo_controller_t idOf<X>() { return kmo_controller_t::FileOps; }
template <>
constexpr kmo_controller_t idOf<Z>() {
  return kmo_controller_t::Zoom;
}
template <>
constexpr kmo_controller_t idOf<W>() {
  return kmo_controller_t::WhiteBalance;
}
template <>
constexpr kmo_controller_t idOf<E>() {
  return kmo_controller_t::Exposure;
}
template <>
constexpr kmo_controller_t idOf<G>() {
  return kmo_controller_t::Channels;
}
template <>
constexpr kmo_controller_t idOf<M>() {
  return kmo_controller_t::Marks;
}
template <>
constexpr kmo_controller_t idOf<S>() {
  return kmo_controller_t::Sharpening;
}
template <>
constexpr kmo_controller_t idOf<V>() { return kmo_controller_t::Windows; }
template <>
constexpr kmo_controller_t idOf<B>() { return kmo_controller_t::BrowseModes; }
template <>
constexpr kmo_controller_t idOf<T>() { return kmo_controller_t::Thumbnails; }
template <>
constexpr kmo_controller_t idOf<P>() { return kmo_controller_t::Prefs; }
template <>
constexpr kmo_controller_t idOf<L>() { return kmo_controller_t::Layout; }
template <>
constexpr kmo_controller_t idOf<Y>() { return kmo_controller_t::Lifecycle; }

template <typename T, void (T::*Slot)()>
QMetaObject::Connection bindAction(QAction* action, QObject* controller) {
  return QObject::connect(action, &QAction::triggered, qobject_cast<T*>(controller), Slot);
}

template <typename T, void (T::*Slot)()>
constexpr action_command_t action(const char* id) {
  return {id, idOf<T>(), &bindAction<T, Slot>};
}

// A command whose row carries the value its slot takes: the rating and
// label keys name their value here, not through the action that sent them.
template <typename T, void (T::*Slot)(int), int Value>
QMetaObject::Connection bindValued(QAction* action, QObject* controller) {
  T* target = qobject_cast<T*>(controller);
  if (!target) return QMetaObject::Connection();
  return QObject::connect(action, &QAction::triggered, target, [target] { (target->*Slot)(Value); });
}

template <typename T, void (T::*Slot)(int), int Value>
constexpr action_command_t valued(const char* id) {
  return {id, idOf<T>(), &bindValued<T, Slot, Value>};
}

template <typename T, void (T::*Slot)()>
QMetaObject::Connection bindClick(QAbstractButton* button, QObject* controller) {
  return QObject::connect(button, &QAbstractButton::clicked, qobject_cast<T*>(controller), Slot);
}

template <typename T, void (T::*Slot)()>
QMetaObject::Connection bindPress(QAbstractButton* button, QObject* controller) {
  return QObject::connect(button, &QAbstractButton::pressed, qobject_cast<T*>(controller), Slot);
}

template <typename T, void (T::*Slot)()>
bottom_bar_command_t click(QAbstractButton* button) {
  return {button, idOf<T>(), &bindClick<T, Slot>};
}

}  // namespace

const action_command_t actionCommands[] = {
    action<O, &O::openFile>("OpenFile"),
    action<O, &O::firstFile>("FirstFile"),
    action<O, &O::prevFile>("PrevFile"),
    action<O, &O::nextFile>("NextFile"),
    action<O, &O::lastFile>("LastFile"),
    action<O, &O::prev3File>("Prev3File"),
    action<O, &O::prev2File>("Prev2File"),
    action<O, &O::next2File>("Next2File"),
    action<O, &O::next3File>("Next3File"),
    action<O, &O::openFolder>("OpenFolder"),
    action<B, &B::openFolderWithSubfolders>("OpenFolderwSubfolders"),
    action<B, &B::openFileList>("OpenFileList"),
    action<B, &B::hotfolderMode>("HotfolderMode"),
    action<B, &B::slideshowMode>("SlideShowMode"),
    action<F, &F::limitCurrentFolder>("FilterToCurrentFolder"),
    action<F, &F::limitUpperFolder>("FilterToUpperFolder"),
    action<F, &F::foldersFilteringLevelUp>("FilterGoLevelUp"),
    action<F, &F::foldersFilteringReset>("FilterCancel"),
    action<T, &T::toggleFileFiltering>("FolderFilterToggle"),
    action<T, &T::rememberCurrentFiltering>("FolderFilterRemember"),
    action<T, &T::recallCurrentFiltering>("FolderFilterRecall"),
    action<T, &T::turnFilenameFilter>("FolderFilterFilterByName"),
    action<O, &O::reloadCurrentFile>("RefreshFile"),
    action<F, &F::reloadCurrentFolder>("RefreshFolder"),
    action<F, &F::refreshSubfolderTree>("RefreshSubfolderTree"),
    action<F, &F::refreshFolderTree>("RefreshFullFolderTree"),
    action<T, &T::fetchAllThumbnails>("BuildThumbs"),
    action<F, &F::clearThumbsDBManual>("ClearThumbsDB"),
    action<F, &F::unloadImage>("UnloadFile"),
    action<X, &X::moveFileSelectFolder>("MoveToFolder"),
    action<X, &X::moveFileSubFolder>("MoveToSubFolder"),
    action<X, &X::moveFileSameFolder>("MoveToSameFolder"),
    action<X, &X::moveFileSameFolder>("MoveToSameFolder2"),
    action<X, &X::moveFileSameFolder>("MoveToSameFolder3"),
    action<X, &X::moveFileSameFolder>("MoveToSameFolder4"),
    action<X, &X::moveFileSameFolder>("MoveToSameFolder5"),
    action<X, &X::copyFileSelectFolder>("CopyToFolder"),
    action<X, &X::copyFileSubFolder>("CopyToSubFolder"),
    action<X, &X::copyFileSameFolder>("CopyToSameFolder"),
    action<X, &X::copyFileSameFolder>("CopyToSameFolder2"),
    action<X, &X::copyFileSameFolder>("CopyToSameFolder3"),
    action<X, &X::copyFileSameFolder>("CopyToSameFolder4"),
    action<X, &X::copyFileSameFolder>("CopyToSameFolder5"),
    action<X, &X::renameCurrentFile>("RenameFile"),
    action<X, &X::openInFileManager>("OpenFileManager"),
    action<X, &X::runExternalProgram>("ExternalProg1"),
    action<X, &X::runExternalProgram>("ExternalProg2"),
    action<X, &X::runExternalProgram>("ExternalProg3"),
    action<X, &X::runExternalProgram>("ExternalProg4"),
    action<X, &X::runExternalProgram>("ExternalProg5"),
    action<X, &X::runExternalProgram>("ExternalProg6"),
    action<X, &X::runExternalProgram>("ExternalProg7"),
    action<X, &X::runExternalProgram>("ExternalProg8"),
    action<X, &X::runExternalProgram>("ExternalProg9"),
    action<X, &X::runExternalProgram>("ExternalProg10"),
    action<P, &P::showPreferencesEP>("ExternalCustomize"),
    action<X, &X::moveCurrentToSelected>("MoveToSelected"),
    action<X, &X::deleteCurrentFile>("DeleteFiles"),
    action<X, &X::unDeleteCurrentFile>("UnDeleteFiles"),
    action<X, &X::clearRejected>("ClearRejected"),
    action<X, &X::undoLastOp>("UndoFileOp"),
    action<P, &P::showPreferences>("Preferences"),
    action<P, &P::showKeyboardEditor>("KeyboardShortcuts"),
    action<L, &L::runStatusBarEdit>("CustomizeBottomBar"),
    action<P, &P::runCleanRecentLists>("ClearRecentLists"),
    action<Y, &Y::close>("ExitProgram"),
    action<O, &O::runBenchmark>("BenchmarkRun"),
    action<F, &F::saveCurrentFrame>("SaveFrame"),
    action<T, &T::turnGrid>("ToggleFSGrid"),
    action<T, &T::turnGrid>("ToggleGridView"),
    action<T, &T::turnGrid>("ToggleSingleView"),
    action<T, &T::switchGridRawRead>("GridRawRead"),
    action<Z, &Z::zoomPlus>("ZoomIn"),
    action<Z, &Z::zoomMinus>("ZoomOut"),
    action<Z, &Z::actualPixels>("ActualPixels"),
    action<Z, &Z::fitScreenSize>("FitToScreen"),
    action<Z, &Z::fitScreenWidth>("FitToWidth"),
    action<Z, &Z::toggleZoom>("ToggleZoom"),
    action<L, &L::fullScreen>("Fullscreen"),
    action<L, &L::returnFromSomething>("ReturnFromSingleFullscreen"),
    action<L, &L::minimize>("Minimize"),
    action<G, &G::switchRGB>("Show_RGBFullcolor"),
    action<G, &G::switchRGB>("Show_R_Channel"),
    action<G, &G::switchRGB>("Show_G_Channel"),
    action<G, &G::switchRGB>("Show_B_Channel"),
    action<G, &G::switchRGB>("Show_BW"),
    action<G, &G::switchBWRotate>("Show_BW_Rotate"),
    action<G, &G::switchRGBRotate>("Show_RGB_Rotate"),
    action<G, &G::switchOverlayGrid>("OverlayOff"),
    action<G, &G::switchOverlayGrid>("Overlay0"),
    action<G, &G::switchOverlayGrid>("Overlay1"),
    action<G, &G::switchOverlayGrid>("Overlay2"),
    action<G, &G::switchOverlayGrid>("Overlay3"),
    action<G, &G::switchOverlayGrid>("Overlay4"),
    action<G, &G::switchOverlayGrid>("Overlay5"),
    action<G, &G::switchOverlayGrid>("TurnOverlay"),
    action<G, &G::rotateJPEG>("TurnJPEG"),
    action<M, &M::turnFP>("FocusPeak"),
    action<M, &M::turnFP>("FocusPeakEdge"),
    action<M, &M::turnFP>("FocusPeakDetails"),
    action<S, &S::turnUSM>("ScreenSharpening"),
    action<E, &E::boostShadows>("BoostShadows"),
    action<E, &E::boostHighlights>("BoostHighlights"),
    action<E, &E::linearMode>("LinearModeDisplay"),
    action<M, &M::turnOE>("OverExposure"),
    action<M, &M::turnUE>("UnderExposure"),
    action<C, &C::rotateLeft>("Rotate_90_CCW"),
    action<C, &C::rotateRight>("Rotate_90_CW"),
    action<C, &C::rotate180>("Rotate_180"),
    action<C, &C::flipH>("FlipHorizontal"),
    action<C, &C::flipV>("FlipVertical"),
    action<W, &W::turnWB>("WhiteBalance"),
    action<W, &W::runManualWB>("WBDialog"),
    action<E, &E::contrastUp>("IncreaseContrast"),
    action<E, &E::contrastDown>("DecreaseContrast"),
    action<E, &E::turnExposureCorrection>("ExposureCorrection"),
    action<E, &E::turnExposureCorrectionAuto>("ExposureCorrectionAuto"),
    action<E, &E::exposurePlus>("ExposurePlus"),
    action<E, &E::exposurePlus>("ExposurePlusBig"),
    action<E, &E::exposureMinus>("ExposureMinus"),
    action<E, &E::exposureMinus>("ExposureMinusBig"),
    action<E, &E::turnDefaultRendering>("defaultRendering"),
    action<F, &F::selectCurrentFile>("SelectCurrent"),
    action<F, &F::selectCurrentMoveToNext>("SelectCurrentAndMoveToNex"),
    action<F, &F::selectCurrentMoveToPrev>("SelectCurrentAndMoveToPrev"),
    action<F, &F::selectAllFiles>("SelectAll"),
    action<F, &F::deselectAllFiles>("DeSelectAll"),
    action<F, &F::invertSelection>("InvertSelect"),
    action<C, &C::selectByRatingLabel>("SelectByRatingLabel"),
    action<F, &F::saveSelectionToFile>("SaveSelectionToFile"),
    action<F, &F::loadSelectionFromFile>("LoadSelectionFromFile"),
    action<F, &F::appendSelectionFromFile>("AppendSelectionFromFile"),
    action<C, &C::batchRotateLeft>("BatchRotate_90_CCW"),
    action<C, &C::batchRotateRight>("BatchRotate_90_CW"),
    action<C, &C::batchRotate180>("BatchRotate_180"),
    action<C, &C::batchFlipH>("BatchFlipHorizontal"),
    action<C, &C::batchFlipV>("BatchFlipVertical"),
    action<C, &C::batchRatingReject>("Batch_XMPRReject"),
    action<C, &C::batchRatingClear>("Batch_XMPNoRating"),
    action<C, &C::batchRating1>("Batch_XmpRating1"),
    action<C, &C::batchRating2>("Batch_XmpRating2"),
    action<C, &C::batchRating3>("Batch_XmpRating3"),
    action<C, &C::batchRating4>("Batch_XmpRating4"),
    action<C, &C::batchRating5>("Batch_XmpRating5"),
    action<C, &C::batchRatingMinus>("Batch_XmpRatingMinus"),
    action<C, &C::batchRatingPlus>("Batch_XmpRatingPlus"),
    action<C, &C::batchLabelClear>("Batch_XMPNoLabel"),
    action<C, &C::batchLabel1>("Batch_XMPLabelSelect"),
    action<C, &C::batchLabel2>("Batch_XMPLabelSecond"),
    action<C, &C::batchLabel3>("Batch_XMPLabelApproved"),
    action<C, &C::batchLabel4>("Batch_XMPLabelReview"),
    action<C, &C::batchLabel5>("Batch_XMPLabelToDo"),
    action<C, &C::batchEditIPTCAction>("Batch_XMPIPTCEdit"),
    action<X, &X::moveFilesBatchSelectFolder>("BatchMoveToFolder"),
    action<X, &X::moveFilesBatchSubFolder>("BatchMoveToSubFolder"),
    action<X, &X::moveFilesBatchSameFolder>("BatchMoveToSameFolder"),
    action<X, &X::moveFilesBatchSameFolder>("BatchMoveToSameFolder2"),
    action<X, &X::moveFilesBatchSameFolder>("BatchMoveToSameFolder3"),
    action<X, &X::moveFilesBatchSameFolder>("BatchMoveToSameFolder4"),
    action<X, &X::moveFilesBatchSameFolder>("BatchMoveToSameFolder5"),
    action<X, &X::copyFilesBatchSelectFolder>("BatchCopyToFolder"),
    action<X, &X::copyFilesBatchSubFolder>("BatchCopyToSubFolder"),
    action<X, &X::copyFilesBatchSameFolder>("BatchCopyToSameFolder"),
    action<X, &X::copyFilesBatchSameFolder>("BatchCopyToSameFolder2"),
    action<X, &X::copyFilesBatchSameFolder>("BatchCopyToSameFolder3"),
    action<X, &X::copyFilesBatchSameFolder>("BatchCopyToSameFolder4"),
    action<X, &X::copyFilesBatchSameFolder>("BatchCopyToSameFolder5"),
    action<X, &X::batchRenameFiles>("BatchRenameFiles"),
    action<O, &O::reloadCurrentFilesBatch>("BatchRefreshFile"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg1"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg2"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg3"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg4"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg5"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg6"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg7"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg8"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg9"),
    action<X, &X::runBatchExternalProgram>("Batch_ExternalProg10"),
    action<P, &P::showPreferencesEP>("ExternalBatchCustomize"),
    action<X, &X::batchMoveCurrentToSelected>("BatchMoveToSelected"),
    action<X, &X::batchDeleteFiles>("BatchDeleteFiles"),
    action<X, &X::batchUnDeleteFiles>("BatchUnDeleteFiles"),
    action<V, &V::multiwindowMode1>("Window_Layout1"),
    action<V, &V::multiwindowMode2>("Window_Layout2"),
    action<V, &V::multiwindowMode2Copy>("Window_Layout2Copy"),
    action<V, &V::multiwindowMode4>("Window_Layout4"),
    action<V, &V::multiwindowMode4Copy>("Window_Layout4Copy"),
    action<V, &V::copyToWindow0>("Window_Copy0"),
    action<V, &V::copyToWindow1>("Window_Copy1"),
    action<V, &V::copyToWindow2>("Window_Copy2"),
    action<V, &V::copyToWindow0Next>("Window_CopyGoNext0"),
    action<V, &V::copyToWindow1Next>("Window_CopyGoNext1"),
    action<V, &V::copyToWindow2Next>("Window_CopyGoNext2"),
    action<V, &V::copyFromWindow0>("Window_CopyFrom0"),
    action<V, &V::copyFromWindow1>("Window_CopyFrom1"),
    action<V, &V::copyFromWindow2>("Window_CopyFrom2"),
    action<V, &V::swapWithWindow0>("Window_Swap0"),
    action<V, &V::swapWithWindow1>("Window_Swap1"),
    action<V, &V::swapWithWindow2>("Window_Swap2"),
    action<V, &V::copySettingsWindow0>("Window_CopySettings0"),
    action<V, &V::copySettingsWindow1>("Window_CopySettings1"),
    action<V, &V::copySettingsWindow2>("Window_CopySettings2"),
    action<V, &V::clearSubwindow0>("Window_ClearWindow0"),
    action<V, &V::clearSubwindow1>("Window_ClearWindow1"),
    action<V, &V::clearSubwindow2>("Window_ClearWindow2"),
    action<L, &L::histogramOnOff>("Window_Histogram"),
    action<L, &L::exifWindowOnOff>("Window_EXIF"),
    action<L, &L::statsWindowOnOff>("Window_Stats"),
    action<L, &L::xmpWindowOnOff>("Window_XMP"),
    action<L, &L::filmstripOnOff>("Window_Filmstrip"),
    action<L, &L::foldersOnOff>("Window_Folders"),
    action<F, &F::favoriteFoldersOnOff>("Window_FavoriteFolders"),
    action<L, &L::filterWindowOnOff>("Window_SortFilter"),
    action<L, &L::hideAllWindows>("HideAll"),
    action<L, &L::setFocusToFolders>("WindowFocusToFolders"),
    action<L, &L::setFocusToFavoriteFolders>("WindowFocusToFavoriteFolders"),
    action<L, &L::setFocusToGrid>("WindowFocusToGrid"),
    action<L, &L::setFocusToFilmstrip>("WindowFocusToFilmstrip"),
    action<L, &L::resetDockPositions>("WindowReset"),
    valued<C, &C::ratingChanged, -1>("XMPRReject"),
    valued<C, &C::ratingChanged, 0>("XMPNoRating"),
    valued<C, &C::ratingChanged, 1>("XmpRating1"),
    valued<C, &C::ratingChanged, 2>("XmpRating2"),
    valued<C, &C::ratingChanged, 3>("XmpRating3"),
    valued<C, &C::ratingChanged, 4>("XmpRating4"),
    valued<C, &C::ratingChanged, 5>("XmpRating5"),
    action<C, &C::ratingMinus>("XmpRatingMinus"),
    action<C, &C::ratingPlus>("XmpRatingPlus"),
    valued<C, &C::labelChanged, 0>("XMPNoLabel"),
    valued<C, &C::labelChanged, 1>("XMPLabelSelect"),
    valued<C, &C::labelChanged, 2>("XMPLabelSecond"),
    valued<C, &C::labelChanged, 3>("XMPLabelApproved"),
    valued<C, &C::labelChanged, 4>("XMPLabelReview"),
    valued<C, &C::labelChanged, 5>("XMPLabelToDo"),
    action<C, &C::editIPTCKey>("XMPIPTCEdit"),
    action<H, &H::showAbout>("About"),
    action<H, &H::showWhatsNew>("WhatsNew"),
    action<H, &H::showCameraList>("SupportedCameras"),
    action<H, &H::showLicense>("License"),
    action<H, &H::openSomeURL>("PDFManual"),
    action<H, &H::openSomeURL>("KelmoraSite"),
    action<H, &H::openSomeURL>("OnlineManual"),
    action<H, &H::openSomeURL>("TechSupport"),
    action<X, &X::openScriptsFolder>("SettingsScripts"),
    action<H, &H::generateShortcutsHTML>("Window_Help"),
    action<H, &H::showTips>("ShowTips"),
    action<H, &H::manualUpdateCheck>("CheckUpdates"),
    action<H, &H::showLog>("DebugLog"),
    action<H, &H::revealLog>("DebugLogFile"),
};

const int actionCommandCount = int(std::size(actionCommands));

QVector<bottom_bar_command_t> bottomBarCommands(const kmo_bottom_bar_t& bb) {
  QVector<bottom_bar_command_t> list = {
      click<O, &O::openFile>(bb.openFile),
      {bb.exposureMinus, idOf<E>(), &bindPress<E, &E::exposureMinus>},
      click<E, &E::exposurePlus>(bb.exposurePlus),
      click<O, &O::prevFile>(bb.prevFile),
      click<O, &O::nextFile>(bb.nextFile),
      click<W, &W::runManualWB>(bb.wbTuneButton),
      click<E, &E::contrastDown>(bb.contrastDown),
      click<E, &E::contrastUp>(bb.contrastUp),
      click<V, &V::multiWindowModeButton2>(bb.twoWindows),
      click<V, &V::multiWindowModeButton4>(bb.fourWindows),
      click<L, &L::fullScreen>(bb.fullScreen),
      click<L, &L::hideAllWindows>(bb.hidePanels),
      click<L, &L::filmstripOnOff>(bb.filmstrip),
      click<G, &G::rotateJPEG>(bb.viewRaw),
      click<G, &G::rotateJPEG>(bb.viewInternalJpeg),
      click<G, &G::rotateJPEG>(bb.viewExternalJpeg),
      click<Z, &Z::zoomPlus>(bb.zoomIn),
      click<Z, &Z::zoomMinus>(bb.zoomOut),
      click<Z, &Z::fitScreenSize_toolbar>(bb.zoomRatio),
      click<S, &S::turnUSM>(bb.usm),
      click<M, &M::turnFP>(bb.focusPeakEdges),
      click<M, &M::turnFP>(bb.focusPeakDetails),
      click<E, &E::turnExposureCorrectionButton>(bb.exposureValue),
      click<M, &M::turnOEButton>(bb.overExposure),
      click<M, &M::turnUEButton>(bb.underExposure),
      click<C, &C::rotateLeft>(bb.rotateLeft),
      click<C, &C::rotateRight>(bb.rotateRight),
  };
  if (bb.gridButton) list.append(click<T, &T::turnGrid>(bb.gridButton));
  for (QAbstractButton* button : bb.channelButtons) list.append(click<G, &G::switchRGBButtons>(button));
  for (QAbstractButton* button : bb.ratingButtons) list.append(click<C, &C::bottomBarRatingAction>(button));
  for (QAbstractButton* button : bb.labelButtons) list.append(click<C, &C::bottomBarLabelAction>(button));
  return list;
}
