#pragma once
// The police notification form: prepares the list of staying guests with its warnings and the
// signed notification file, saves the file and starts the police's sending client.
#include "framework/forms/TForm.h"

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace tavio {

class TDBGrid;
class TDDSet;
class TFSDM;

class TFPolis : public TForm {
    Q_OBJECT
public:
    explicit TFPolis(QWidget* parent = nullptr); // on the running session
    explicit TFPolis(TFSDM& session, QWidget* parent = nullptr);
    ~TFPolis() override;

    // The notification list (QKB), the warnings (MMesaj) and the file text (MKimlik).
    TDDSet& QKB() { return *m_list; }
    QStringList warnings() const;
    QString fileText() const;

    // Opens the guest register on a guest (a check's offender or a double-clicked row); by
    // default through registerOpener.
    std::function<void(int mid)> openGuest;
    // The guest register's opening, modally in edit mode on one guest (app/Wiring.cpp fills it).
    static std::function<void(int mid)> registerOpener;
    // Moment written into the file; the current time unless set (tests, batch mode).
    std::function<QDateTime()> clock;

    // The operations of the form's buttons.
    void prepare();         // "&Hazırla"
    bool save();            // "&Kaydet"
    void send();            // "&Gönder"
    void setFacilityCode(); // the button in the status panel
    void editSettings();    // "Ayarlar": facility code and sending client
    void showHistory();     // "Geçmiş"
    void refreshStatusPanel();

    // The line under the buttons: what the last operation did.
    QString statusText() const;
    // Arrivals and departures since the last saved notification, after "&Hazırla".
    QStringList differenceLines() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFSDM& m_session;
    std::unique_ptr<TDDSet> m_list;
    TDBGrid* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_warnings = nullptr;
    QPlainTextEdit* m_file = nullptr;
    QPlainTextEdit* m_difference = nullptr;
    QLabel* m_result = nullptr;
    bool m_prepared = false;
    int m_warningCount = 0;
    int m_lastSaved = 0; // archive number of the file saved last from this form
};

} // namespace tavio
