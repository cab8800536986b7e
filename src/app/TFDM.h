#pragma once
// The application data module: the shared guest dataset tMisafir (table MISAFIR) that describes
// the register for the main window's name columns. A register may hold a million guests, so it
// is not read whole: the names are looked up by number on demand.
#include "framework/data/TDDSet.h"

#include <QObject>

namespace tavio {

class TFDM : public QObject {
    Q_OBJECT
public:
    explicit TFDM(QObject* parent = nullptr);
    ~TFDM() override;

    TDDSet tMisafir;
};

// The application data module of the running program.
extern TFDM* FDM;

} // namespace tavio
