#pragma once
// The question before a designed report: redesign, cancel, print or show on screen. The
// dialog's result is one of RSorResult.
#include <QDialog>

namespace tavio {

class TFRSor : public QDialog {
    Q_OBJECT
public:
    explicit TFRSor(QWidget* parent = nullptr);
};

} // namespace tavio
