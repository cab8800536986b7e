/*
 * Sets up the front desk on top of a session. It first lists the form captions that the rights
 * screen offers. It then makes sure the database has the guest-name words before any look-up; a
 * failure there is logged and shown but does not stop construction. Next it creates the data
 * module and the main form, points the form's guest table at the data module's, and wires the
 * desk. The destructor undoes this in reverse: it unwires first, then destroys the form, then the
 * data module.
 */
#include "app/FrontDesk.h"

#include "app/TFDM.h"
#include "app/Wiring.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"
#include "hotel/GuestWords.h"
#include "hotel/TFCin.h"
#include "platform/Errors.h"

namespace tavio {

FrontDesk::FrontDesk(TFSDM& session) : m_session(session) {
    // The forms whose rights "Tüm Modülleri Ekle" offers.
    ProgramFormCaptions() = {QStringLiteral("Konaklayanlar Listesi"),
                             QStringLiteral("Misafir Listesi"),
                             QStringLiteral("Polis Listesi"),
                             QStringLiteral("Misafir Ek İstekleri"),
                             QStringLiteral("Otel Bilgileri"),
                             QStringLiteral("Uyruk Listesi"),
                             QStringLiteral("Rehber"),
                             QStringLiteral("Mesaj Listesi"),
                             QStringLiteral("Log Listesi"),
                             QStringLiteral("Kullanici Tanimlari"),
                             QStringLiteral("Grup Tanımları"),
                             QStringLiteral("Yetki Tanımlama")};
    // A database made before the guest-name words gets them once, before the first look-up.
    try {
        // The normal cursor is restored on both the success and the failure path, so an exception
        // cannot leave the busy cursor showing.
        session.BusyCursor();
        guestwords::ensure(session.DB);
        session.NormalCursor();
    } catch (const Error& e) {
        session.NormalCursor();
        session.AppendErrorLog(e.message());
        session.ShowError(
            QStringLiteral("Misafir adları dizinlenemedi; misafir aramaları eksik sonuç verebilir."));
    }
    m_dm = std::make_unique<TFDM>();
    m_main = std::make_unique<TFCin>();
    // The form borrows the data module's table, so m_dm has to outlive m_main. The destructor
    // keeps that order.
    m_main->tMisafir = &m_dm->tMisafir;
    wireDesk(*this);
}

FrontDesk::~FrontDesk() {
    // Unwiring runs while both objects still exist. Only after that are the form and then the data
    // module released.
    unwireDesk(*this);
    m_main.reset();
    m_dm.reset();
}

} // namespace tavio
