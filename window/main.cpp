/*
 * Passes the command line unchanged to runTarvik, whose result becomes the exit status.
 */
#include "window/start_up.h"

int main(int argc, char** argv) { return runTarvik(argc, argv); }
