#pragma once
// The application data module: the shared guest dataset tMisafir (table MISAFIR) that the main
// window shows guest names from and the notification reopens. Declared here, opened after login.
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
