/*
 * Hands the command line to RunNettal and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return nettal::RunNettal(argc, argv); }
