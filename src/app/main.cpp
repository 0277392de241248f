/*
 * Hands the process arguments to RunNettal and returns its exit status.
 */
#include "app/run_nettal.h"

int main(int argc, char** argv) { return nettal::RunNettal(argc, argv); }
