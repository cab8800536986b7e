#include "app/FrontDesk.h"

#include "app/TFDM.h"
#include "framework/rights/FormOpening.h"
#include "framework/rights/TFLogin.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"
#include "hotel/DocumentReading.h"
#include "hotel/GuestWords.h"
#include "hotel/TFCin.h"
#include "hotel/TFMisafir.h"
#include "platform/Errors.h"
#include "police/TFPolis.h"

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
    m_main->tMisafir = &m_dm->tMisafir;
    m_main->openPolis = [this] { OpenForm(m_polis, 0, true); };
    m_main->openMisafir = [this] { OpenForm(m_misafir, omList, true); };
    m_main->registerFromDocument = [this](const mrz::Document& document) -> qint64 {
        TFMisafir::documentOfNextGuest = document;
        OpenForm(m_misafir, omNewRecord, true);
        TFMisafir::documentOfNextGuest.reset();
        return documents::existingGuest(m_session.DB, document);
    };
    // The notification's corrections and double clicks open the register on one guest, modally.
    TFPolis::registerOpener = [this](int mid) {
        OpenForm(m_misafir, omRecord, true, QStringLiteral("MID=") + QString::number(mid));
    };
    session.openLogin = [this] {
        if (!RunLogin()) m_main->endProgram();
    };
}

FrontDesk::~FrontDesk() {
    m_session.openLogin = nullptr;
    TFPolis::registerOpener = nullptr;
    m_main.reset();
    m_dm.reset();
}

} // namespace tavio
