#pragma once
// A started session with nationalities, a guest group and a few guests in the register.
#include "common/SessionFixture.h"

namespace tavio::test {

class GuestFixture : public SessionFixture {
protected:
    void SetUp() override;
    // Adds a guest; more columns as "COLUMN=value, ..." in overrides.
    void guest(int mid, const QString& ad, const QString& soyad, const QString& overrides = {});
};

} // namespace tavio::test
