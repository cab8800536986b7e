/*
 * Builds a small password-entry dialog "Şifre Giriş" on the TFSimple frame: a label and a masked
 * line edit go into Panel3, and BtnPost is renamed "&Tamam". Each FormShow empties the field and
 * gives it focus, so an earlier entry never appears again.
 */
#include "framework/forms/TFSifreGir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

TFSifreGir::TFSifreGir(QWidget* parent) : TFSimple(parent) {
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    auto* layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(16, 12, 16, 12);
    Label1 = new QLabel(QStringLiteral("Sistem Şifrenizi Giriniz."), Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    ESifre = new QLineEdit(Panel3);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    ESifre->setMinimumWidth(260);
    Label1->setBuddy(ESifre);
    layout->addWidget(Label1);
    layout->addWidget(ESifre);
    BtnPost->setText(QStringLiteral("&Tamam"));
    // The minimum-size constraint keeps the window from shrinking below the label and field.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

void TFSifreGir::FormShow() {
    TFSimple::FormShow();
    ESifre->clear();
    ESifre->setFocus();
}

} // namespace tavio
