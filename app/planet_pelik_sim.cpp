// planet-pelik-sim: the ocean without a window, for batch runs and scripts.

#include "runner/process_main.h"

int main(int argc, char** argv) { return pelik::runner::ProcessMain(argc, argv); }
