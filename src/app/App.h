#pragma once

namespace tavio {

// Runs the program with its command line; returns the exit code.
int runProgram(int argc, char** argv);

} // namespace tavio
