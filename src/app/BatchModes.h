#pragma once
// The program's modes without windows: creating the embedded database, preparing the police
// notification, checking a notification file's digest, the usage text.
#include "app/CommandLine.h"

#include <QString>

namespace tavio {

// Runs a batch mode; returns the exit code.
int runBatch(const CommandLine& cl);

void printOut(const QString& s);
void printErr(const QString& s);

} // namespace tavio
