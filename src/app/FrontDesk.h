#pragma once
// The desk once a database is open: the shared guest dataset, the main window and the forms it
// reaches (notification list, guest register), wired together through app/Wiring.cpp. The program
// and the tests that walk a clerk's day build it the same way.
#include <QPointer>
#include <memory>

namespace tavio {

class TFCin;
class TFDM;
class TFMisafir;
class TFPolis;
class TFSDM;

class FrontDesk {
public:
    explicit FrontDesk(TFSDM& session);
    ~FrontDesk();
    FrontDesk(const FrontDesk&) = delete;
    FrontDesk& operator=(const FrontDesk&) = delete;

    TFCin& mainWindow() { return *m_main; }
    TFDM& dataModule() { return *m_dm; }

private:
    // The desk's hooks reach its forms.
    friend void wireDesk(FrontDesk& desk);
    friend void unwireDesk(FrontDesk& desk);

    TFSDM& m_session;
    std::unique_ptr<TFDM> m_dm;
    std::unique_ptr<TFCin> m_main;
    QPointer<TFPolis> m_polis;
    QPointer<TFMisafir> m_misafir;
};

} // namespace tavio
