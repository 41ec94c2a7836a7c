/*
 * Hands the command line to QivletConfigApp::run and returns its result as the exit code.
 */
#include "app/QivletConfigApp.h"
#include "app/QivletConfigPlugins.h"

int main(int argc, char* argv[]) { return QivletConfigApp::run(argc, argv); }
