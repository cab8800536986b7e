#pragma once
// The rights of one form, "Yetki Tanımlama": the USERD rows of every group and user for the form
// and its menu, reached from a standard form's "Yetki Tanımları" behind the system password.
// TFYetkiTDev is the twin the database-defined forms open; a click on its cells changes nothing.
#include "framework/forms/TFStdAdo.h"

class QAction;

namespace tavio {

class TFYetkiT : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFYetkiT(QWidget* parent = nullptr);
    ~TFYetkiT() override;

    // The caption of the form whose rights are shown; the opener sets it before opening.
    static QString Heading;

    QLabel* LFormAdi = nullptr;
    QMenu* MnYetki = nullptr;
    QAction* MnGruplariEkle = nullptr;       // "Grupları Ekle"
    QAction* MnKullanicilariEkle = nullptr;  // "Kullanıcıları Ekle", hidden in the menu
    QAction* MnTumYetkileriVer = nullptr;    // "Kullanıcıya Tüm Yetkileri Ver"
    QAction* MnTumYetkileriAl = nullptr;     // "Kullanıcıdan Tüm Yetkileri Al"
    QAction* MnKullaniciTanimlari = nullptr; // "Kullanıcı Tanımları Formu"

    void GruplariEkleClick();
    void KullanicilariEkleClick();
    void TumYetkilerClick(bool granted);
    void KullaniciTanimlariClick();
    // A click on a right's cell inverts that right on every selected row (the clicked row first).
    void CellClick(int row, int column);

    void FormShow() override;

protected:
    // The banded-grid twin leaves cell clicks alone.
    bool m_invertOnClick = true;

private:
    QString m_form;
    std::unique_ptr<TDDSet> m_users;
};

class TFYetkiTDev : public TFYetkiT {
    Q_OBJECT
public:
    explicit TFYetkiTDev(QWidget* parent = nullptr);
    ~TFYetkiTDev() override;
};

} // namespace tavio
