// The main window's culling commands of the menus: rotation, ratings,
// labels and titles of the current file and of the checked files.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

// Every command in this group does nothing but pass its own name on; the view and the file's
// orientation stay as they are. Keep each string equal to its method name, as it is all that tells
// the commands apart.
void KMO_MainWindow::rotate180() { logUnavailableCommand("rotate180"); }

void KMO_MainWindow::flipH() { logUnavailableCommand("flipH"); }

void KMO_MainWindow::flipV() { logUnavailableCommand("flipV"); }

void KMO_MainWindow::selectByRatingLabel() { logUnavailableCommand("selectByRatingLabel"); }

// The batch forms gather no file list and start no progress dialog.
void KMO_MainWindow::batchRotateLeft() { logUnavailableCommand("batchRotateLeft"); }

void KMO_MainWindow::batchRotateRight() { logUnavailableCommand("batchRotateRight"); }

void KMO_MainWindow::batchRotate180() { logUnavailableCommand("batchRotate180"); }

void KMO_MainWindow::batchFlipH() { logUnavailableCommand("batchFlipH"); }

void KMO_MainWindow::batchFlipV() { logUnavailableCommand("batchFlipV"); }

// The rating exists only inside the name: batchRating3 hands over no number 3, so there is no
// range to check.
void KMO_MainWindow::batchRatingReject() { logUnavailableCommand("batchRatingReject"); }

void KMO_MainWindow::batchRatingClear() { logUnavailableCommand("batchRatingClear"); }

void KMO_MainWindow::batchRating1() { logUnavailableCommand("batchRating1"); }

void KMO_MainWindow::batchRating2() { logUnavailableCommand("batchRating2"); }

void KMO_MainWindow::batchRating3() { logUnavailableCommand("batchRating3"); }

void KMO_MainWindow::batchRating4() { logUnavailableCommand("batchRating4"); }

void KMO_MainWindow::batchRating5() { logUnavailableCommand("batchRating5"); }

// Minus and plus read no current rating, so neither has a lower or upper end to stop at.
void KMO_MainWindow::batchRatingMinus() { logUnavailableCommand("batchRatingMinus"); }

void KMO_MainWindow::batchRatingPlus() { logUnavailableCommand("batchRatingPlus"); }

// As with the ratings, the label number is part of the text only.
void KMO_MainWindow::batchLabelClear() { logUnavailableCommand("batchLabelClear"); }

void KMO_MainWindow::batchLabel1() { logUnavailableCommand("batchLabel1"); }

void KMO_MainWindow::batchLabel2() { logUnavailableCommand("batchLabel2"); }

void KMO_MainWindow::batchLabel3() { logUnavailableCommand("batchLabel3"); }

void KMO_MainWindow::batchLabel4() { logUnavailableCommand("batchLabel4"); }

void KMO_MainWindow::batchLabel5() { logUnavailableCommand("batchLabel5"); }

void KMO_MainWindow::batchEditIPTCAction() { logUnavailableCommand("batchEditIPTCAction"); }

// Does not ask sender() which menu entry fired, so the same name is passed for every rating.
void KMO_MainWindow::ratingAction() { logUnavailableCommand("ratingAction"); }

void KMO_MainWindow::ratingMinus() { logUnavailableCommand("ratingMinus"); }

void KMO_MainWindow::ratingPlus() { logUnavailableCommand("ratingPlus"); }

// Likewise passes one name whichever label was picked.
void KMO_MainWindow::labelAction() { logUnavailableCommand("labelAction"); }

void KMO_MainWindow::editIPTCKey() { logUnavailableCommand("editIPTCKey"); }
