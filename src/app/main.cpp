/*
 * Hands the whole command line to RunCommandLine, whose result becomes the exit status.
 */
#include "app/Cli.h"

int main(int argc, char** argv) { return tp::RunCommandLine(argc, argv); }
