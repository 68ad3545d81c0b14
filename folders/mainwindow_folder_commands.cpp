// The main window's commands on the folder tree, the thumbnail database,
// the selection, the recent lists and the saving of the shown frame.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

// The commands here share one form: each passes its own name as a string literal to
// logUnavailableCommand and returns nothing, so a caller gets no sign of the outcome. The compiler
// does not tie the literal to the method, so renaming one means editing the other.
void KMO_MainWindow::refreshSubfolderTree() { logUnavailableCommand("refreshSubfolderTree"); }

void KMO_MainWindow::refreshFolderTree() { logUnavailableCommand("refreshFolderTree"); }

void KMO_MainWindow::clearThumbsDBManual() { logUnavailableCommand("clearThumbsDBManual"); }

void KMO_MainWindow::unloadImage() { logUnavailableCommand("unloadImage"); }

void KMO_MainWindow::saveCurrentFrame() { logUnavailableCommand("saveCurrentFrame"); }

void KMO_MainWindow::selectCurrentFile() { logUnavailableCommand("selectCurrentFile"); }

void KMO_MainWindow::selectCurrentMoveToNext() { logUnavailableCommand("selectCurrentMoveToNext"); }

void KMO_MainWindow::selectCurrentMoveToPrev() { logUnavailableCommand("selectCurrentMoveToPrev"); }

// The body reads no selection and takes no argument, so its effect does not depend on what is
// selected.
void KMO_MainWindow::selectAllFiles() { logUnavailableCommand("selectAllFiles"); }

void KMO_MainWindow::deselectAllFiles() { logUnavailableCommand("deselectAllFiles"); }

void KMO_MainWindow::invertSelection() { logUnavailableCommand("invertSelection"); }

void KMO_MainWindow::saveSelectionToFile() { logUnavailableCommand("saveSelectionToFile"); }

void KMO_MainWindow::loadSelectionFromFile() { logUnavailableCommand("loadSelectionFromFile"); }

void KMO_MainWindow::appendSelectionFromFile() { logUnavailableCommand("appendSelectionFromFile"); }

// The action that triggered the command is not consulted, so its data plays no part.
void KMO_MainWindow::openRecentFile() { logUnavailableCommand("openRecentFile"); }

void KMO_MainWindow::openRecentFolder() { logUnavailableCommand("openRecentFolder"); }
