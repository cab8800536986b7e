/*
 * Builds a single-record edit form for the OTEL table. The constructor creates the dataset, binds
 * three edit controls to it through one data source and lays them out in a form. Each time the
 * form is shown, the dataset is reopened and either a new row is appended or the existing row is
 * put into edit state. Saving requires text in all three edits before it posts. The dataset is
 * closed on save, on cancel and in the destructor.
 */
#include "hotel/TFOtel.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/session/TFSDM.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QFormLayout>

namespace tavio {

TFOtel::TFOtel(QWidget* parent) : TFSimple(parent) {
    setCaption(QStringLiteral("Otel Bilgileri"));
    tOtel = std::make_unique<TDDSet>();
    tOtel->setObjectName(QStringLiteral("tOtel"));
    tOtel->eTableName = QStringLiteral("OTEL");
    dsOtel = new TDataSource(tOtel.get(), this);
    auto* form = new QFormLayout(Panel3);
    // Each edit is created on Panel3 and bound to dsOtel with the given field, so all three
    // controls write into the same current row.
    const auto edit = [this](const char* name, const char* field) {
        auto* e = new TDBEdit(Panel3);
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsOtel);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };
    EOtelAdi = edit("EOtelAdi", "OTELADI");
    EOtelAdi->setMinimumWidth(260);
    EOdaSayisi = edit("EOdaSayisi", "ODASAYI");
    EYatakSayisi = edit("EYatakSayisi", "KISISAYI");
    form->addRow(QStringLiteral("Otel Adı"), EOtelAdi);
    form->addRow(QStringLiteral("Oda Sayısı"), EOdaSayisi);
    form->addRow(QStringLiteral("Yatak Sayısı"), EYatakSayisi);
    // The name in report headers (OTEL, the table's key) is taken from the name typed here
    // while the row has none, so the first row can be saved.
    tOtel->BeforePost = [](TDDSet& ds) {
        TField& otel = ds.fieldByName(u"OTEL");
        // Only a blank or whitespace-only OTEL is filled, so a stored OTEL stays as it is even
        // when OTELADI is changed later.
        if (otel.asString().trimmed().isEmpty()) otel.setValue(ds.fieldByName(u"OTELADI").asString());
    };
}

TFOtel::~TFOtel() { tOtel->close(); }

void TFOtel::FormShow() {
    TFSimple::FormShow();
    guarded([this] {
        // Closing before opening makes each show read the row again instead of keeping an earlier
        // state.
        tOtel->close();
        tOtel->open();
        if (tOtel->isEmpty())
            tOtel->append();
        else
            tOtel->edit();
    });
}

void TFOtel::BtnPostClick() {
    for (TDBEdit* e : {EOtelAdi, EOdaSayisi, EYatakSayisi}) {
        // Each edit's pending input is written before the check. The first empty edit gets the
        // focus and the method returns without posting, so the dataset stays in edit state.
        e->commit();
        if (e->text().trimmed().isEmpty()) {
            e->setFocus();
            return;
        }
    }
    tOtel->post();
    tOtel->close();
    // With no FSDM, the save still happens and only the message is skipped.
    if (FSDM)
        FSDM->ShowInfo(
            QStringLiteral("Otel Bilgileri Kaydedilmiştir; Raporlarda Bu Bilgiler Dikkate Alınacaktır."));
    TFSimple::BtnPostClick();
}

void TFOtel::BtnVazgecClick() {
    // Cancel is called only in edit or insert state.
    if (tOtel->editing()) tOtel->cancel();
    tOtel->close();
    TFSimple::BtnVazgecClick();
}

} // namespace tavio
