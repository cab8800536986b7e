#pragma once
// The command-line modes of the shared PostgreSQL server: copying a hotel's embedded database to
// it, and the demo hotel on it.
#include "app/CommandLine.h"

#include <QString>

namespace tavio {

// --copy-db TARGET: the home folder's embedded database into the server TARGET names.
int copyDatabaseToServer(const CommandLine& cl);

// The PostgreSQL connection string of a --copy-db target: an ini file with a [PostgreSQL]
// section as Database.Ini has it, or "host=... port=... dbname=... user=..." (password only in
// the file). Throws Error naming what is missing.
QString serverTarget(const QString& target);

// Fills the empty server database of connectionString with the demo hotel of rooms rooms: built
// in a temporary embedded database and copied over.
void fillDemoHotelOnServer(const QString& connectionString, int rooms);

} // namespace tavio
