#pragma once
// "Misafir Ek İstekleri": the guests' extra requests (table MISISTEK) on the standard form. Opened
// from a guest it lists that guest's requests only, and a new request is the guest's, dated today
// and given the guest's room when the guest is staying.
#include "framework/forms/TFStdAdo.h"

namespace tavio {

class TFMisIstek : public TFStdAdo {
    Q_OBJECT
public:
    // guest: the guest whose requests are shown; 0 shows every guest's.
    explicit TFMisIstek(QWidget* parent = nullptr, qint64 guest = 0);
    ~TFMisIstek() override;

    qint64 guest() const { return m_guest; }

private:
    qint64 m_guest;
};

} // namespace tavio
