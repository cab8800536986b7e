#pragma once
// A session with nationalities and the PKLC group, and quick ways to add guests and stays.
#include "common/SessionFixture.h"

namespace tavio::test {

class PoliceFixture : public SessionFixture {
protected:
    void SetUp() override;
    // A complete Turkish guest; overrides ("COLUMN=value, ..." SQL) change the defaults.
    void guest(int mid, const QString& name, const QString& overrides = {});
    // A stay in a room with up to five guest numbers (-1 for NULL); an empty agency is NULL.
    void stay(int kno, const QString& room, const QString& agency, std::initializer_list<int> mids);
};

} // namespace tavio::test
