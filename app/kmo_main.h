#pragma once
// The program's run: prepares the process, builds the application object
// with its main window, runs the event loop and returns its exit code.
int kelmoraMain(int argc, char* argv[]);
