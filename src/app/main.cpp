/*
 * Hands the command line to tavio::runProgram and returns its exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return tavio::runProgram(argc, argv); }
