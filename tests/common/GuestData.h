#pragma once
// A small guest table and a nationality table in a temporary SQLite file, opened in datasets,
// with scripted answers: the ground for tests of data-aware controls and grids.
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "platform/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavio::test {

class GuestData : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement; fails the test on error.
    void exec(const QString& sql);
    // First column of the first row, or an invalid value.
    QVariant scalar(const QString& sql);
    // Adds guests numbered from..to (names "MİSAFİR <n>").
    void addGuests(int from, int to);

    QTemporaryDir dir;
    TKestromDB db{QStringLiteral("guestdata")};
    ScriptedInteraction ui;
    std::unique_ptr<ScopedInteraction> scope;
    // MISAFIR ordered by MID: 1 ALİ YILMAZ, 2 AYŞE KAYA, 3 VELİ ŞEN, 4 ZEYNEP AK.
    TDDSet guests;
    // UYRUK ordered by UYRUKID: 1 TÜRKİYE, 2 ALMANYA, 3 RUSYA.
    TDDSet nations;
};

} // namespace tavio::test
