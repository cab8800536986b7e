/*
 * Fills each lower-layer hook with a lambda that calls the forms, printing and report code above
 * it. wireProgram sets the program-wide hooks. wireSession and unwireSession come as a pair, as do
 * wireDesk and unwireDesk; the unwire calls set the hooks they name back to null. The desk lambdas
 * capture the FrontDesk by reference, so the static and session hooks holding them must be cleared
 * with unwireDesk before that desk is destroyed.
 */
#include "app/Wiring.h"

#include "app/FrontDesk.h"
#include "framework/admin/TFLogin.h"
#include "framework/admin/UserAdministration.h"
#include "framework/formprint/StdFormPrinting.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFDYSec.h"
#include "framework/forms/TFStdDev.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFFilitre.h"
#include "framework/reportscreens/TFRaporSec.h"
#include "framework/reportscreens/TFRaporTas.h"
#include "framework/session/TFSDM.h"
#include "hotel/DocumentReading.h"
#include "hotel/TFCin.h"
#include "hotel/TFMisafir.h"
#include "hotel/TFOtel.h"
#include "police/TFPolis.h"
#include "tools/PhoneBook.h"

#include <QMenu>
#include <QPointer>

namespace tavio {

void wireReports() {
    setDesignedOutputs(&designedReportOutputs());
    StdFormServices& services = stdFormServices();
    services.openReportDesigner = [](const QString& sql) { OpenReportWorkbench(sql); };
    services.printList = [](TFStdAdo& form) { PrintStdFormList(form); };
    services.redesignListLayout = [](TFStdAdo& form) { RedesignStdFormListLayout(form); };
    services.printDetail = [](TFStdAdo& form) { PrintStdFormDetail(form); };
    services.exportDetail = [](TFStdAdo& form) { ExportStdFormDetail(form); };
    services.exportList = [](TFStdAdo& form, const QString& kind) { ExportStdFormList(form, kind); };
    // The database-defined form prints through the picker of its "RPRTSR/" designs.
    services.printRecord = [](TFStdAdo& form) {
        // A database-defined form (a TFStdDev) goes to the designed-report picker; every other
        // standard form prints its record the ordinary way.
        if (qobject_cast<TFStdDev*>(&form))
            PickDesignedReport(form);
        else
            PrintStdFormRecord(form);
    };
    // The workbench's "F4 Raporu Göster" and the reports menu run reports on the filter screen.
    TFRaporTas::openFilterScreen = [](const QString& report, const QString&) { OpenFilterScreen(report); };
    // Designed reports ask through this hook whether the filter screen is currently open.
    DesignedReportHooks::filterScreenOpen = [] { return TFFilitre::isOpen(); };
}

void wireUserAdministration() {
    stdFormServices().openRights = [](const QString& filter, bool banded) { openRightsForm(filter, banded); };
    TFLogin::openMessageList = [](const QString& where) { openMessages(where); };
}

void wirePhoneBook() {
    stdFormServices().openPhoneBook = [] { openPhoneBook(); };
}

void wireProgram() {
    wireReports();
    wireUserAdministration();
    wirePhoneBook();
}

void wireSession(TFSDM& session) {
    session.selectDatabase = [] {
        // Each call starts from an empty local QPointer; nothing is kept between calls.
        QPointer<TFDYSec> dialog;
        OpenModal(dialog);
    };
    session.openHotelForm = [] {
        QPointer<TFOtel> hotel;
        OpenModal(hotel);
    };
}

void unwireSession(TFSDM& session) {
    session.selectDatabase = nullptr;
    session.openHotelForm = nullptr;
}

void wireDesk(FrontDesk& desk) {
    TFCin& main = *desk.m_main;
    // The desk's QPointer members are passed in, so the desk holds the form pointers across calls.
    main.openPolis = [&desk] { OpenForm(desk.m_polis, 0, true); };
    main.openMisafir = [&desk] { OpenForm(desk.m_misafir, omList, true); };
    // A document read at check-in whose holder is new: the register opens on a guest made from it.
    main.registerFromDocument = [&desk](const mrz::Document& document) -> qint64 {
        // The document is visible to the register only while OpenForm runs. Resetting it right
        // after keeps a later opening from creating a guest from the same document.
        TFMisafir::documentOfNextGuest = document;
        OpenForm(desk.m_misafir, omNewRecord, true);
        TFMisafir::documentOfNextGuest.reset();
        // After the register closes, the id comes from a lookup of the document in the session
        // database, not from the form.
        return documents::existingGuest(desk.m_session.DB, document);
    };
    // The notification's corrections and double clicks open the register on one guest, modally.
    TFPolis::registerOpener = [&desk](int mid) {
        OpenForm(desk.m_misafir, omRecord, true, QStringLiteral("MID=") + QString::number(mid));
    };
    // A failed login of a changing user ends the program through the main window.
    desk.m_session.openLogin = [&desk] {
        if (!RunLogin()) desk.m_main->endProgram();
    };
    // User reports added with the filter screen's "&Menüye Ekle" appear in "&Raporlar" at once.
    TFFilitre::menuChanged = [menu = QPointer<QMenu>(main.MnRaporlar)] {
        if (menu) FillReportsMenu(menu);
    };
}

void unwireDesk(FrontDesk& desk) {
    desk.m_session.openLogin = nullptr;
    TFPolis::registerOpener = nullptr;
    TFFilitre::menuChanged = nullptr;
}

} // namespace tavio
