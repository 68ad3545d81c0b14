/*
 * Turns menu action ids and bottom-bar buttons into rows that say which controller answers and how
 * to connect to it. A row holds the id or button, the controller's enum value and a pointer to a
 * function that makes the Qt connection. Building a row connects nothing: a caller has to find the
 * controller object for the enum value and pass it, with the action, to the row's function. The
 * slot is a template argument, so rows with different slots still share one function pointer type.
 * A slot belongs either to the controller itself or to a part reached through one of its
 * accessors.
 */
#include "mainwindow/command_bindings.h"

#include <QAbstractButton>
#include <QAction>
#include <iterator>

#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/control/reload_commands.h"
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
#include "thumbnails/control/file_filter_commands.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/thumbnail_fetch_command.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/channel_views.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/control/marks_commands.h"
#include "views/control/sharpening_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/control/zoom_control.h"

namespace {

using O = KMO_OpeningController;
using OP = KMO_PagingCommands;
using OR = KMO_ReloadCommands;
using OB = KMO_BenchmarkCommands;
using OC = KMO_OpenCommands;
using H = KMO_HelpController;
using F = KMO_FoldersController;
using FM = KMO_FolderMarks;
using FV = KMO_FolderVolumes;
using FT = KMO_ThumbsDBCommands;
using FS = KMO_FrameSaveCommand;
using FF = KMO_FolderFavorites;
using C = KMO_CullingController;
using CR = KMO_RatingCommands;
using CO = KMO_OrientationCommands;
using CI = KMO_IPTCCommands;
using CB = KMO_BottomBarRatings;
using CS = KMO_SelectionCommands;
using X = KMO_FileOpsController;
using D = KMO_DisplayController;
using Z = KMO_ZoomControl;
using W = KMO_WhiteBalanceCommands;
using E = KMO_ExposureCommands;
using G = KMO_ChannelViews;
using M = KMO_MarksCommands;
using S = KMO_SharpeningCommands;
using XM = KMO_CopyMoveCommands;
using XJ = KMO_RejectCommands;
using XR = KMO_RenameCommands;
using XP = KMO_ExternalProgramCommands;
using XU = KMO_UndoCommands;
using V = KMO_WindowsController;
using B = KMO_BrowseModesController;
using T = KMO_ThumbnailsController;
using TF = KMO_FileFilterCommands;
using TB = KMO_ThumbnailFetchCommand;
using TG = KMO_GridCommands;
using P = KMO_PrefsController;
using L = KMO_LayoutController;
using Y = KMO_LifecycleController;

// Gives the enum value for a controller class at compile time, so a row cannot name one controller
// and connect to a slot of another. The general form has no body: a row for a class without a
// specialization below does not build. A new controller therefore needs its specialization here,
// ahead of the first row that uses it. No class maps to kmo_controller_t::Window, so no row made
// with these helpers carries that value.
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
constexpr kmo_controller_t idOf<D>() { return kmo_controller_t::Display; }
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

// Connects an action to a slot of the controller itself. The type of the Slot parameter picks the
// overload without arguments when a slot has several. The slot must be declared in T itself,
// because the language does not convert a base class's member pointer for a template argument.
template <typename T, void (T::*Slot)()>
QMetaObject::Connection bindAction(QAction* action, QObject* controller) {
  // The cast gives null when the object is not a T; connect then makes no connection, prints a Qt
  // warning and returns a connection that tests false. The checked flag that triggered carries is
  // dropped, as the slot takes no argument. Nothing here asks for a unique connection, so binding
  // the same row twice would run the slot twice for each trigger.
  return QObject::connect(action, &QAction::triggered, qobject_cast<T*>(controller), Slot);
}

// Makes the table row for a slot of the controller itself. For example, the row for "Minimize"
// holds that id, kmo_controller_t::Layout and the instance of bindAction that connects to
// KMO_LayoutController's minimize. Being constexpr, it lets the row be a constant in the table.
template <typename T, void (T::*Slot)()>
constexpr action_command_t action(const char* id) {
  // Taking the address is what creates the bindAction instance for this slot; the slot is fixed
  // inside it, so the row needs no field for the slot.
  return {id, idOf<T>(), &bindAction<T, Slot>};
}

// The counterpart of bindAction for a button, with the same result for a controller of the wrong
// class: no connection and a false return. The signal is clicked, which comes when the button is
// released over itself, not when it goes down.
template <typename T, void (T::*Slot)()>
QMetaObject::Connection bindClick(QAbstractButton* button, QObject* controller) {
  return QObject::connect(button, &QAbstractButton::clicked, qobject_cast<T*>(controller), Slot);
}

// Unlike an action row, which carries an id to look up later, this one carries the button pointer
// itself. It can be built only once the button exists and is of use only as long as the button
// lives.
template <typename T, void (T::*Slot)()>
bottom_bar_command_t click(QAbstractButton* button) {
  return {button, idOf<T>(), &bindClick<T, Slot>};
}

// A command answered by one part of a controller: the row names the
// controller's accessor of the part and the part's slot.
template <typename Getter>
struct partOf;
// Takes the accessor's type apart into the controller class and the class of the part. Only a
// non-const accessor without arguments that returns a reference matches; any other form hits the
// undeclared general case and does not build. For &KMO_OpeningController::paging, owner is
// KMO_OpeningController and part is the class whose reference paging returns. An accessor
// inherited from a base class would give the base as owner, for which idOf has no value.
template <typename T, typename Part>
struct partOf<Part& (T::*)()> {
  using owner = T;
  using part = Part;
};
// The member function type a row's slot must have, derived from the accessor. A slot of another
// part's class therefore does not compile, and an overloaded slot resolves to its version without
// arguments.
template <auto Get>
using slotOf = void (partOf<decltype(Get)>::part::*)();

// The part of the row's controller that answers it; null when the row's
// controller is not the object given. Every part is an object of its own,
// connected to directly, so a slot sees the action or button that sent it.
template <auto Get>
typename partOf<decltype(Get)>::part* partIn(QObject* controller) {
  // The owner class comes from the accessor, so the check uses the same class that idOf put in the
  // row. A null controller also ends here, since qobject_cast of null is null.
  auto* owner = qobject_cast<typename partOf<decltype(Get)>::owner*>(controller);
  // The accessor runs once, when the row is bound, and the connection goes to the object it
  // returned at that moment. A controller that later swapped the part for another object would
  // leave the new one unconnected. The accessor must return a long-lived part and not a temporary
  // one, because Qt drops a connection when its receiver is destroyed.
  return owner ? &(owner->*Get)() : nullptr;
}

// Connects an action to a slot of a part. The second template parameter depends on the first, so
// the accessor has to come before the slot in each row.
template <auto Get, slotOf<Get> Slot>
QMetaObject::Connection bindPartAction(QAction* action, QObject* controller) {
  auto* part = partIn<Get>(controller);
  // A wrong controller gives an empty connection, which tests false, without going through connect
  // and its warning about a null receiver. The caller can tell a failed binding from the returned
  // value alone.
  return part ? QObject::connect(action, &QAction::triggered, part, Slot) : QMetaObject::Connection();
}

// The enum value in the row is that of the controller that owns the part, not of the part, because
// the caller has to find the controller first. The row for "NextFile" thus names
// kmo_controller_t::Opening, and bindPartAction goes from there to the paging part.
template <auto Get, slotOf<Get> Slot>
constexpr action_command_t partAction(const char* id) {
  return {id, idOf<typename partOf<decltype(Get)>::owner>(), &bindPartAction<Get, Slot>};
}

// Same as slotOf, but for slots that take one int; where a slot has both forms, this type picks
// the one with the value.
template <auto Get>
using valuedSlotOf = void (partOf<decltype(Get)>::part::*)(int);

// A command whose row carries the value its slot takes: the rating and
// label keys name their value here, not through the action that sent them.
template <auto Get, valuedSlotOf<Get> Slot, int Value>
QMetaObject::Connection bindPartValued(QAction* action, QObject* controller) {
  auto* part = partIn<Get>(controller);
  // The check must come before the connect: the lambda below keeps the pointer and would call
  // through it on the first trigger.
  if (!part) return QMetaObject::Connection();
  // Slot and Value are template parameters, so the lambda captures only the part. Passing the part
  // as the context object ties the connection to it: when the part is destroyed the connection
  // goes too, and the captured pointer is not used afterwards. The lambda takes no argument, so
  // triggered's checked flag cannot be mistaken for the value.
  return QObject::connect(action, &QAction::triggered, part, [part] { (part->*Slot)(Value); });
}

// Makes a row whose value is part of the function's type, so two ids with the same slot get two
// different functions. "XMPRReject" leads to ratingChanged(-1), "XMPNoRating" to ratingChanged(0)
// and "XmpRating5" to ratingChanged(5).
template <auto Get, valuedSlotOf<Get> Slot, int Value>
constexpr action_command_t partValued(const char* id) {
  return {id, idOf<typename partOf<decltype(Get)>::owner>(), &bindPartValued<Get, Slot, Value>};
}

// A bottom-bar button answered by one part of a controller, when it is
// clicked or, for the buttons that repeat while held, as soon as it is
// pressed.
template <auto Get, slotOf<Get> Slot>
QMetaObject::Connection bindPartClick(QAbstractButton* button, QObject* controller) {
  auto* part = partIn<Get>(controller);
  // The button is the sender here, so a slot shared between a menu action and a button, such as
  // turnUSM, must be ready for a sender of either class.
  return part ? QObject::connect(button, &QAbstractButton::clicked, part, Slot) : QMetaObject::Connection();
}

// Differs from bindPartClick only in the signal. pressed comes as soon as the button goes down, so
// the slot runs even when the pointer is dragged off before the release, where clicked would not
// come.
template <auto Get, slotOf<Get> Slot>
QMetaObject::Connection bindPartPress(QAbstractButton* button, QObject* controller) {
  auto* part = partIn<Get>(controller);
  return part ? QObject::connect(button, &QAbstractButton::pressed, part, Slot) : QMetaObject::Connection();
}

// The row for a button answered by a part on release; the part's owner again supplies the enum
// value, as in partAction.
template <auto Get, slotOf<Get> Slot>
bottom_bar_command_t partClick(QAbstractButton* button) {
  return {button, idOf<typename partOf<decltype(Get)>::owner>(), &bindPartClick<Get, Slot>};
}

// The row looks the same as one from partClick to whoever reads the list: the choice between
// pressed and clicked is hidden in the function it points to.
template <auto Get, slotOf<Get> Slot>
bottom_bar_command_t partPress(QAbstractButton* button) {
  return {button, idOf<typename partOf<decltype(Get)>::owner>(), &bindPartPress<Get, Slot>};
}

}  // namespace

// One row for each menu action id. The id is plain text that the compiler cannot check, while
// accessor and slot are checked, so a mistyped id builds without complaint. Several ids may share
// a slot, as the five "MoveToSameFolder" ids do; the slot gets no argument and can tell them apart
// only by the sending action. The single-image rating and label rows pass their value through
// partValued instead, whereas the batch ones have a slot for each value.
const action_command_t actionCommands[] = {
    partAction<&O::openCommands, &OC::openFile>("OpenFile"),
    partAction<&O::paging, &OP::firstFile>("FirstFile"),
    partAction<&O::paging, &OP::prevFile>("PrevFile"),
    partAction<&O::paging, &OP::nextFile>("NextFile"),
    partAction<&O::paging, &OP::lastFile>("LastFile"),
    partAction<&O::paging, &OP::prev3File>("Prev3File"),
    partAction<&O::paging, &OP::prev2File>("Prev2File"),
    partAction<&O::paging, &OP::next2File>("Next2File"),
    partAction<&O::paging, &OP::next3File>("Next3File"),
    partAction<&O::openCommands, &OC::openFolder>("OpenFolder"),
    action<B, &B::openFolderWithSubfolders>("OpenFolderwSubfolders"),
    action<B, &B::openFileList>("OpenFileList"),
    action<B, &B::hotfolderMode>("HotfolderMode"),
    action<B, &B::slideshowMode>("SlideShowMode"),
    action<F, &F::limitCurrentFolder>("FilterToCurrentFolder"),
    action<F, &F::limitUpperFolder>("FilterToUpperFolder"),
    action<F, &F::foldersFilteringLevelUp>("FilterGoLevelUp"),
    action<F, &F::foldersFilteringReset>("FilterCancel"),
    partAction<&T::filterCommands, &TF::toggleFileFiltering>("FolderFilterToggle"),
    partAction<&T::filterCommands, &TF::rememberCurrentFiltering>("FolderFilterRemember"),
    partAction<&T::filterCommands, &TF::recallCurrentFiltering>("FolderFilterRecall"),
    partAction<&T::filterCommands, &TF::turnFilenameFilter>("FolderFilterFilterByName"),
    partAction<&O::reload, &OR::reloadCurrentFile>("RefreshFile"),
    action<F, &F::reloadCurrentFolder>("RefreshFolder"),
    action<F, &F::refreshSubfolderTree>("RefreshSubfolderTree"),
    action<F, &F::refreshFolderTree>("RefreshFullFolderTree"),
    partAction<&T::fetch, &TB::fetchAllThumbnails>("BuildThumbs"),
    partAction<&F::thumbsDB, &FT::clearThumbsDBManual>("ClearThumbsDB"),
    partAction<&F::volumes, &FV::unloadImage>("UnloadFile"),
    partAction<&X::copyMove, &XM::moveFileSelectFolder>("MoveToFolder"),
    partAction<&X::copyMove, &XM::moveFileSubFolder>("MoveToSubFolder"),
    partAction<&X::copyMove, &XM::moveFileSameFolder>("MoveToSameFolder"),
    partAction<&X::copyMove, &XM::moveFileSameFolder>("MoveToSameFolder2"),
    partAction<&X::copyMove, &XM::moveFileSameFolder>("MoveToSameFolder3"),
    partAction<&X::copyMove, &XM::moveFileSameFolder>("MoveToSameFolder4"),
    partAction<&X::copyMove, &XM::moveFileSameFolder>("MoveToSameFolder5"),
    partAction<&X::copyMove, &XM::copyFileSelectFolder>("CopyToFolder"),
    partAction<&X::copyMove, &XM::copyFileSubFolder>("CopyToSubFolder"),
    partAction<&X::copyMove, &XM::copyFileSameFolder>("CopyToSameFolder"),
    partAction<&X::copyMove, &XM::copyFileSameFolder>("CopyToSameFolder2"),
    partAction<&X::copyMove, &XM::copyFileSameFolder>("CopyToSameFolder3"),
    partAction<&X::copyMove, &XM::copyFileSameFolder>("CopyToSameFolder4"),
    partAction<&X::copyMove, &XM::copyFileSameFolder>("CopyToSameFolder5"),
    partAction<&X::rename, &XR::renameCurrentFile>("RenameFile"),
    partAction<&X::programs, &XP::openInFileManager>("OpenFileManager"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg1"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg2"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg3"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg4"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg5"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg6"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg7"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg8"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg9"),
    partAction<&X::programs, &XP::runExternalProgram>("ExternalProg10"),
    action<P, &P::showPreferencesEP>("ExternalCustomize"),
    partAction<&X::reject, &XJ::moveCurrentToSelected>("MoveToSelected"),
    partAction<&X::reject, &XJ::deleteCurrentFile>("DeleteFiles"),
    partAction<&X::reject, &XJ::unDeleteCurrentFile>("UnDeleteFiles"),
    partAction<&X::reject, &XJ::clearRejected>("ClearRejected"),
    partAction<&X::undo, &XU::undoLastOp>("UndoFileOp"),
    action<P, &P::showPreferences>("Preferences"),
    action<P, &P::showKeyboardEditor>("KeyboardShortcuts"),
    action<L, &L::runStatusBarEdit>("CustomizeBottomBar"),
    action<P, &P::runCleanRecentLists>("ClearRecentLists"),
    action<Y, &Y::close>("ExitProgram"),
    partAction<&O::benchmark, &OB::runBenchmark>("BenchmarkRun"),
    partAction<&F::frames, &FS::saveCurrentFrame>("SaveFrame"),
    partAction<&T::gridCommands, &TG::turnGrid>("ToggleFSGrid"),
    partAction<&T::gridCommands, &TG::turnGrid>("ToggleGridView"),
    partAction<&T::gridCommands, &TG::turnGrid>("ToggleSingleView"),
    partAction<&T::gridCommands, &TG::switchGridRawRead>("GridRawRead"),
    partAction<&D::zoom, &Z::zoomPlus>("ZoomIn"),
    partAction<&D::zoom, &Z::zoomMinus>("ZoomOut"),
    partAction<&D::zoom, &Z::actualPixels>("ActualPixels"),
    partAction<&D::zoom, &Z::fitScreenSize>("FitToScreen"),
    partAction<&D::zoom, &Z::fitScreenWidth>("FitToWidth"),
    partAction<&D::zoom, &Z::toggleZoom>("ToggleZoom"),
    action<L, &L::fullScreen>("Fullscreen"),
    action<L, &L::returnFromSomething>("ReturnFromSingleFullscreen"),
    action<L, &L::minimize>("Minimize"),
    partAction<&D::channels, &G::switchRGB>("Show_RGBFullcolor"),
    partAction<&D::channels, &G::switchRGB>("Show_R_Channel"),
    partAction<&D::channels, &G::switchRGB>("Show_G_Channel"),
    partAction<&D::channels, &G::switchRGB>("Show_B_Channel"),
    partAction<&D::channels, &G::switchRGB>("Show_BW"),
    partAction<&D::channels, &G::switchBWRotate>("Show_BW_Rotate"),
    partAction<&D::channels, &G::switchRGBRotate>("Show_RGB_Rotate"),
    partAction<&D::channels, &G::switchOverlayGrid>("OverlayOff"),
    partAction<&D::channels, &G::switchOverlayGrid>("Overlay0"),
    partAction<&D::channels, &G::switchOverlayGrid>("Overlay1"),
    partAction<&D::channels, &G::switchOverlayGrid>("Overlay2"),
    partAction<&D::channels, &G::switchOverlayGrid>("Overlay3"),
    partAction<&D::channels, &G::switchOverlayGrid>("Overlay4"),
    partAction<&D::channels, &G::switchOverlayGrid>("Overlay5"),
    partAction<&D::channels, &G::switchOverlayGrid>("TurnOverlay"),
    partAction<&D::channels, &G::rotateJPEG>("TurnJPEG"),
    partAction<&D::marks, &M::turnFP>("FocusPeak"),
    partAction<&D::marks, &M::turnFP>("FocusPeakEdge"),
    partAction<&D::marks, &M::turnFP>("FocusPeakDetails"),
    partAction<&D::sharpening, &S::turnUSM>("ScreenSharpening"),
    partAction<&D::exposure, &E::boostShadows>("BoostShadows"),
    partAction<&D::exposure, &E::boostHighlights>("BoostHighlights"),
    partAction<&D::exposure, &E::linearMode>("LinearModeDisplay"),
    partAction<&D::marks, &M::turnOE>("OverExposure"),
    partAction<&D::marks, &M::turnUE>("UnderExposure"),
    partAction<&C::orientation, &CO::rotateLeft>("Rotate_90_CCW"),
    partAction<&C::orientation, &CO::rotateRight>("Rotate_90_CW"),
    partAction<&C::orientation, &CO::rotate180>("Rotate_180"),
    partAction<&C::orientation, &CO::flipH>("FlipHorizontal"),
    partAction<&C::orientation, &CO::flipV>("FlipVertical"),
    partAction<&D::whiteBalance, &W::turnWB>("WhiteBalance"),
    partAction<&D::whiteBalance, &W::runManualWB>("WBDialog"),
    partAction<&D::exposure, &E::contrastUp>("IncreaseContrast"),
    partAction<&D::exposure, &E::contrastDown>("DecreaseContrast"),
    partAction<&D::exposure, &E::turnExposureCorrection>("ExposureCorrection"),
    partAction<&D::exposure, &E::turnExposureCorrectionAuto>("ExposureCorrectionAuto"),
    partAction<&D::exposure, &E::exposurePlus>("ExposurePlus"),
    partAction<&D::exposure, &E::exposurePlus>("ExposurePlusBig"),
    partAction<&D::exposure, &E::exposureMinus>("ExposureMinus"),
    partAction<&D::exposure, &E::exposureMinus>("ExposureMinusBig"),
    partAction<&D::exposure, &E::turnDefaultRendering>("defaultRendering"),
    partAction<&F::marks, &FM::selectCurrentFile>("SelectCurrent"),
    partAction<&F::marks, &FM::selectCurrentMoveToNext>("SelectCurrentAndMoveToNex"),
    partAction<&F::marks, &FM::selectCurrentMoveToPrev>("SelectCurrentAndMoveToPrev"),
    partAction<&F::marks, &FM::selectAllFiles>("SelectAll"),
    partAction<&F::marks, &FM::deselectAllFiles>("DeSelectAll"),
    partAction<&F::marks, &FM::invertSelection>("InvertSelect"),
    partAction<&C::selection, &CS::selectByRatingLabel>("SelectByRatingLabel"),
    partAction<&F::marks, &FM::saveSelectionToFile>("SaveSelectionToFile"),
    partAction<&F::marks, &FM::loadSelectionFromFile>("LoadSelectionFromFile"),
    partAction<&F::marks, &FM::appendSelectionFromFile>("AppendSelectionFromFile"),
    partAction<&C::orientation, &CO::batchRotateLeft>("BatchRotate_90_CCW"),
    partAction<&C::orientation, &CO::batchRotateRight>("BatchRotate_90_CW"),
    partAction<&C::orientation, &CO::batchRotate180>("BatchRotate_180"),
    partAction<&C::orientation, &CO::batchFlipH>("BatchFlipHorizontal"),
    partAction<&C::orientation, &CO::batchFlipV>("BatchFlipVertical"),
    partAction<&C::ratings, &CR::batchRatingReject>("Batch_XMPRReject"),
    partAction<&C::ratings, &CR::batchRatingClear>("Batch_XMPNoRating"),
    partAction<&C::ratings, &CR::batchRating1>("Batch_XmpRating1"),
    partAction<&C::ratings, &CR::batchRating2>("Batch_XmpRating2"),
    partAction<&C::ratings, &CR::batchRating3>("Batch_XmpRating3"),
    partAction<&C::ratings, &CR::batchRating4>("Batch_XmpRating4"),
    partAction<&C::ratings, &CR::batchRating5>("Batch_XmpRating5"),
    partAction<&C::ratings, &CR::batchRatingMinus>("Batch_XmpRatingMinus"),
    partAction<&C::ratings, &CR::batchRatingPlus>("Batch_XmpRatingPlus"),
    partAction<&C::ratings, &CR::batchLabelClear>("Batch_XMPNoLabel"),
    partAction<&C::ratings, &CR::batchLabel1>("Batch_XMPLabelSelect"),
    partAction<&C::ratings, &CR::batchLabel2>("Batch_XMPLabelSecond"),
    partAction<&C::ratings, &CR::batchLabel3>("Batch_XMPLabelApproved"),
    partAction<&C::ratings, &CR::batchLabel4>("Batch_XMPLabelReview"),
    partAction<&C::ratings, &CR::batchLabel5>("Batch_XMPLabelToDo"),
    partAction<&C::iptc, &CI::batchEditIPTCAction>("Batch_XMPIPTCEdit"),
    partAction<&X::copyMove, &XM::moveFilesBatchSelectFolder>("BatchMoveToFolder"),
    partAction<&X::copyMove, &XM::moveFilesBatchSubFolder>("BatchMoveToSubFolder"),
    partAction<&X::copyMove, &XM::moveFilesBatchSameFolder>("BatchMoveToSameFolder"),
    partAction<&X::copyMove, &XM::moveFilesBatchSameFolder>("BatchMoveToSameFolder2"),
    partAction<&X::copyMove, &XM::moveFilesBatchSameFolder>("BatchMoveToSameFolder3"),
    partAction<&X::copyMove, &XM::moveFilesBatchSameFolder>("BatchMoveToSameFolder4"),
    partAction<&X::copyMove, &XM::moveFilesBatchSameFolder>("BatchMoveToSameFolder5"),
    partAction<&X::copyMove, &XM::copyFilesBatchSelectFolder>("BatchCopyToFolder"),
    partAction<&X::copyMove, &XM::copyFilesBatchSubFolder>("BatchCopyToSubFolder"),
    partAction<&X::copyMove, &XM::copyFilesBatchSameFolder>("BatchCopyToSameFolder"),
    partAction<&X::copyMove, &XM::copyFilesBatchSameFolder>("BatchCopyToSameFolder2"),
    partAction<&X::copyMove, &XM::copyFilesBatchSameFolder>("BatchCopyToSameFolder3"),
    partAction<&X::copyMove, &XM::copyFilesBatchSameFolder>("BatchCopyToSameFolder4"),
    partAction<&X::copyMove, &XM::copyFilesBatchSameFolder>("BatchCopyToSameFolder5"),
    partAction<&X::rename, &XR::batchRenameFiles>("BatchRenameFiles"),
    partAction<&O::reload, &OR::reloadCurrentFilesBatch>("BatchRefreshFile"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg1"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg2"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg3"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg4"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg5"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg6"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg7"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg8"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg9"),
    partAction<&X::programs, &XP::runBatchExternalProgram>("Batch_ExternalProg10"),
    action<P, &P::showPreferencesEP>("ExternalBatchCustomize"),
    partAction<&X::reject, &XJ::batchMoveCurrentToSelected>("BatchMoveToSelected"),
    partAction<&X::reject, &XJ::batchDeleteFiles>("BatchDeleteFiles"),
    partAction<&X::reject, &XJ::batchUnDeleteFiles>("BatchUnDeleteFiles"),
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
    partAction<&F::favorites, &FF::favoriteFoldersOnOff>("Window_FavoriteFolders"),
    action<L, &L::filterWindowOnOff>("Window_SortFilter"),
    action<L, &L::hideAllWindows>("HideAll"),
    action<L, &L::setFocusToFolders>("WindowFocusToFolders"),
    action<L, &L::setFocusToFavoriteFolders>("WindowFocusToFavoriteFolders"),
    action<L, &L::setFocusToGrid>("WindowFocusToGrid"),
    action<L, &L::setFocusToFilmstrip>("WindowFocusToFilmstrip"),
    action<L, &L::resetDockPositions>("WindowReset"),
    partValued<&C::ratings, &CR::ratingChanged, -1>("XMPRReject"),
    partValued<&C::ratings, &CR::ratingChanged, 0>("XMPNoRating"),
    partValued<&C::ratings, &CR::ratingChanged, 1>("XmpRating1"),
    partValued<&C::ratings, &CR::ratingChanged, 2>("XmpRating2"),
    partValued<&C::ratings, &CR::ratingChanged, 3>("XmpRating3"),
    partValued<&C::ratings, &CR::ratingChanged, 4>("XmpRating4"),
    partValued<&C::ratings, &CR::ratingChanged, 5>("XmpRating5"),
    partAction<&C::ratings, &CR::ratingMinus>("XmpRatingMinus"),
    partAction<&C::ratings, &CR::ratingPlus>("XmpRatingPlus"),
    partValued<&C::ratings, &CR::labelChanged, 0>("XMPNoLabel"),
    partValued<&C::ratings, &CR::labelChanged, 1>("XMPLabelSelect"),
    partValued<&C::ratings, &CR::labelChanged, 2>("XMPLabelSecond"),
    partValued<&C::ratings, &CR::labelChanged, 3>("XMPLabelApproved"),
    partValued<&C::ratings, &CR::labelChanged, 4>("XMPLabelReview"),
    partValued<&C::ratings, &CR::labelChanged, 5>("XMPLabelToDo"),
    partAction<&C::iptc, &CI::editIPTCKey>("XMPIPTCEdit"),
    action<H, &H::showAbout>("About"),
    action<H, &H::showWhatsNew>("WhatsNew"),
    action<H, &H::showCameraList>("SupportedCameras"),
    action<H, &H::showLicense>("License"),
    action<H, &H::openSomeURL>("PDFManual"),
    action<H, &H::openSomeURL>("KelmoraSite"),
    action<H, &H::openSomeURL>("OnlineManual"),
    action<H, &H::openSomeURL>("TechSupport"),
    partAction<&X::programs, &XP::openScriptsFolder>("SettingsScripts"),
    action<H, &H::generateShortcutsHTML>("Window_Help"),
    action<H, &H::showTips>("ShowTips"),
    action<H, &H::manualUpdateCheck>("CheckUpdates"),
    action<H, &H::showLog>("DebugLog"),
    action<H, &H::revealLog>("DebugLogFile"),
};

// Taken from the array, so adding or removing a row needs no second change here. The size is known
// only in this file; others need this constant to walk the table.
const int actionCommandCount = int(std::size(actionCommands));

// Builds the rows for the buttons of one bar. The list holds copies of the button pointers and
// does not own the buttons, so it should be used while the bar lives and built again for a new
// bar.
QVector<bottom_bar_command_t> bottomBarCommands(const kmo_bottom_bar_t& bb) {
  // These buttons enter the list without a null check, so the bar must have created them before
  // the call. Some share their slot with a menu action, such as prevFile; others go to a slot
  // meant for the bar, such as fitScreenSize_toolbar for the zoom ratio or turnOEButton for
  // over-exposure. The three view buttons all reach rotateJPEG, which has only the sender to tell
  // them apart.
  QVector<bottom_bar_command_t> list = {
      partClick<&O::openCommands, &OC::openFile>(bb.openFile),
      partPress<&D::exposure, &E::exposureMinus>(bb.exposureMinus),
      partClick<&D::exposure, &E::exposurePlus>(bb.exposurePlus),
      partClick<&O::paging, &OP::prevFile>(bb.prevFile),
      partClick<&O::paging, &OP::nextFile>(bb.nextFile),
      partClick<&D::whiteBalance, &W::runManualWB>(bb.wbTuneButton),
      partClick<&D::exposure, &E::contrastDown>(bb.contrastDown),
      partClick<&D::exposure, &E::contrastUp>(bb.contrastUp),
      click<V, &V::multiWindowModeButton2>(bb.twoWindows),
      click<V, &V::multiWindowModeButton4>(bb.fourWindows),
      click<L, &L::fullScreen>(bb.fullScreen),
      click<L, &L::hideAllWindows>(bb.hidePanels),
      click<L, &L::filmstripOnOff>(bb.filmstrip),
      partClick<&D::channels, &G::rotateJPEG>(bb.viewRaw),
      partClick<&D::channels, &G::rotateJPEG>(bb.viewInternalJpeg),
      partClick<&D::channels, &G::rotateJPEG>(bb.viewExternalJpeg),
      partClick<&D::zoom, &Z::zoomPlus>(bb.zoomIn),
      partClick<&D::zoom, &Z::zoomMinus>(bb.zoomOut),
      partClick<&D::zoom, &Z::fitScreenSize_toolbar>(bb.zoomRatio),
      partClick<&D::sharpening, &S::turnUSM>(bb.usm),
      partClick<&D::marks, &M::turnFP>(bb.focusPeakEdges),
      partClick<&D::marks, &M::turnFP>(bb.focusPeakDetails),
      partClick<&D::exposure, &E::turnExposureCorrectionButton>(bb.exposureValue),
      partClick<&D::marks, &M::turnOEButton>(bb.overExposure),
      partClick<&D::marks, &M::turnUEButton>(bb.underExposure),
      partClick<&C::orientation, &CO::rotateLeft>(bb.rotateLeft),
      partClick<&C::orientation, &CO::rotateRight>(bb.rotateRight),
  };
  // The grid button is optional: a bar without one gets no row instead of a row with a null
  // button.
  if (bb.gridButton) list.append(partClick<&T::gridCommands, &TG::turnGrid>(bb.gridButton));
  // Each channel button gets a row of its own with the same slot. The row carries no channel, so
  // the slot has to find it from the button that sent the click. An empty set of buttons adds
  // nothing.
  for (QAbstractButton* button : bb.channelButtons)
    list.append(partClick<&D::channels, &G::switchRGBButtons>(button));
  // Unlike the rating keys in the table, these rows carry no value; bottomBarRatingAction must
  // read the rating from the sending button.
  for (QAbstractButton* button : bb.ratingButtons)
    list.append(partClick<&C::bottomBar, &CB::bottomBarRatingAction>(button));
  // The label buttons work in the same way but need their own slot, since a button's place in its
  // group says nothing about whether it means a rating or a label.
  for (QAbstractButton* button : bb.labelButtons)
    list.append(partClick<&C::bottomBar, &CB::bottomBarLabelAction>(button));
  return list;
}
