#pragma once
// Demo data: a small hotel to try the program on, and a large guest register for benchmarks.
#include <QtGlobal>

class QSqlDatabase;

namespace tavio {

// Fills an empty database (schema created, no guests, stays or hotel row) with a demo hotel:
// hotel details, working date (today), nationalities, agencies, guest groups, branch, currency,
// guests with Turkish and foreign identity data, `rooms` occupied rooms with one to five guests,
// a stay history, reservations with their persons, CRM answers and guest requests. Some rooms
// are numbered "G..", some stays have no agency, one guest belongs to the group "PKLC" and about
// one staying guest in ten lacks identity data, so the police notification has something to
// warn about. The same seed gives the same hotel (on the same day). Runs in one transaction;
// throws tavio::Error and leaves the database unchanged on failure.
void fillDemoHotel(QSqlDatabase& db, int rooms, quint32 seed = 20261212);

// Adds `guests` guests with every column of MISAFIR filled and `rooms` stays with
// `guestsPerRoom` (1 to 5) guests each, all with an agency and ordinary room numbers; for
// benchmarks, fast enough for a million guests. Throws tavio::Error on bad arguments
// (rooms * guestsPerRoom greater than guests) or a database failure; nothing is added then.
void generateRegister(QSqlDatabase& db, int guests, int rooms, int guestsPerRoom, quint32 seed = 1);

} // namespace tavio
