/*
 * Shows a modal dialog listing archived notification files from BILDIRIM, optionally limited to
 * one guest through BILDIRIMKISI. The load lambda rebuilds the query and rebinds the grid, and
 * every button handler runs inside guardedAction so an Error is shown instead of escaping the
 * click. Verification checks each archived file of the shown guest against the disk. Resending
 * starts the sending program for the selected row and stamps it as sent.
 */
#include "police/NotificationHistory.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/NamedButton.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "police/NotificationArchive.h"
#include "police/PoliceReport.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavio {

namespace {

// Runs an action of the dialog; its failure is shown, never thrown out of a click.
template <typename F> void guardedAction(TFSDM& session, F f) {
    // Only Error is caught; other exception types still propagate.
    try {
        f();
    } catch (const Error& e) {
        session.ShowError(e.message());
    }
}

} // namespace

void showNotificationHistory(TFSDM& session, QWidget* parent, int mid) {
    // The archive tables are created before the first query reads them.
    NotificationArchive archive(session);
    archive.ensureTables();
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FBildirimGecmisi"));
    dialog.setWindowTitle(QStringLiteral("Bildirim Geçmişi"));
    dialog.resize(900, 420);
    auto* root = new QVBoxLayout(&dialog);

    auto* guestRow = new QHBoxLayout;
    auto* guestEdit = new QLineEdit(&dialog);
    guestEdit->setObjectName(QStringLiteral("EMisafir"));
    // The validator allows only positive numbers, so text placed into the SQL of load is always
    // numeric.
    guestEdit->setValidator(new QIntValidator(1, 2147483647, guestEdit));
    guestEdit->setMaximumWidth(120);
    // mid 0 means no guest filter: every notification is listed.
    if (mid != 0) guestEdit->setText(QString::number(mid));
    QPushButton* guestButton = namedButton(&dialog, "BtnMisafir", QStringLiteral("Misafirin Bildirimleri"));
    QPushButton* allButton = namedButton(&dialog, "BtnTumu", QStringLiteral("Tüm Bildirimler"));
    guestRow->addWidget(new QLabel(QStringLiteral("Misafir No"), &dialog));
    guestRow->addWidget(guestEdit);
    guestRow->addWidget(guestButton);
    guestRow->addWidget(allButton);
    guestRow->addStretch();
    root->addLayout(guestRow);

    TDDSet list;
    list.setObjectName(QStringLiteral("QBildirim"));
    list.connection = &session.DB;
    auto* grid = new TDBGrid(&dialog);
    grid->setObjectName(QStringLiteral("DBG"));
    root->addWidget(grid, 1);
    auto* result = new QLabel(&dialog);
    result->setObjectName(QStringLiteral("LDurum"));
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    root->addWidget(result);

    auto* buttons = new QHBoxLayout;
    QPushButton* verifyButton = namedButton(&dialog, "BtnDogrula", QStringLiteral("&Doğrula"));
    verifyButton->setToolTip(QStringLiteral("Her dosyanın özetini diskteki dosyayla karşılaştırır"));
    QPushButton* resendButton = namedButton(&dialog, "BtnYenidenGonder", QStringLiteral("&Yeniden Gönder"));
    resendButton->setToolTip(QStringLiteral("Seçili dosya için gönderen programı yeniden başlatır"));
    QPushButton* closeButton = namedButton(&dialog, "BtnKapat", QStringLiteral("&Kapat"));
    buttons->addWidget(verifyButton);
    buttons->addWidget(resendButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    root->addLayout(buttons);

    // All lambdas capture by reference; this is sound because the dialog runs modally and finishes
    // before these locals go out of scope.
    int shownGuest = mid;
    const auto load = [&] {
        // The set is closed before its command text changes, then reopened with the new query.
        list.close();
        QString sql = QStringLiteral("SELECT BILDIRIMID AS [No], TARIH AS [Tarih], DOSYA AS [Dosya], "
                                     "KISISAYI AS [Kişi], UYARISAYI AS [Uyarı], "
                                     "KULLANICI AS [Kullanıcı], KAYITZAMANI AS [Kaydedildi], GONDERIM AS "
                                     "[Gönderildi], OZET AS [Özet] FROM BILDIRIM");
        // The guest number is an int formatted by QString::number, so only digits enter the
        // statement.
        if (shownGuest != 0)
            sql += QStringLiteral(" WHERE BILDIRIMID IN (SELECT BILDIRIMID FROM BILDIRIMKISI WHERE MID=") +
                   QString::number(shownGuest) + u')';
        list.commandText = sql + QStringLiteral(" ORDER BY BILDIRIMID DESC");
        list.open();
        grid->setDataSet(&list);
        dialog.setWindowTitle(shownGuest != 0 ? QStringLiteral("Bildirim Geçmişi - Misafir ") +
                                                    QString::number(shownGuest)
                                              : QStringLiteral("Bildirim Geçmişi"));
        result->setText(QString::number(list.recordCount()) + QStringLiteral(" bildirim dosyası."));
    };
    load();

    QObject::connect(guestButton, &QPushButton::clicked, &dialog, [&] {
        guardedAction(session, [&] {
            // An empty field gives toInt() 0, which shows all notifications, the same as the other
            // button.
            shownGuest = guestEdit->text().toInt();
            load();
        });
    });
    QObject::connect(allButton, &QPushButton::clicked, &dialog, [&] {
        guardedAction(session, [&] {
            shownGuest = 0;
            guestEdit->clear();
            load();
        });
    });
    QObject::connect(verifyButton, &QPushButton::clicked, &dialog, [&] {
        guardedAction(session, [&] {
            QStringList problems;
            int intact = 0;
            // Checks the files of the shown guest, or all files when shownGuest is 0.
            for (const ArchivedFile& f : archive.files(shownGuest)) {
                const NotificationArchive::State s = NotificationArchive::check(f);
                if (s == NotificationArchive::State::Intact)
                    ++intact;
                else
                    problems << NotificationArchive::stateText(s) + QStringLiteral(" : ") + f.path;
            }
            const QString summary = QString::number(intact) + QStringLiteral(" dosya sağlam, ") +
                                    QString::number(problems.size()) +
                                    QStringLiteral(" dosya eksik ya da değiştirilmiş.");
            result->setText(summary);
            if (problems.isEmpty())
                session.ShowInfo(summary);
            else
                session.ShowWarning(summary + u'\n' + problems.join(u'\n'));
        });
    });
    QObject::connect(resendButton, &QPushButton::clicked, &dialog, [&] {
        guardedAction(session, [&] {
            // Requires an open, non-empty list with a current row before reading the id.
            if (!list.active() || list.isEmpty() || list.recNo() < 0) {
                session.ShowInfo(QStringLiteral("Önce bir bildirim dosyası seçiniz."));
                return;
            }
            // Column 0 is BILDIRIMID, selected as [No] by load.
            const int id = list.valueAt(list.recNo(), 0).toInt();
            ArchivedFile chosen;
            for (const ArchivedFile& f : archive.files())
                if (f.id == id) chosen = f;
            const NotificationArchive::State s = NotificationArchive::check(chosen);
            if (s != NotificationArchive::State::Intact &&
                !session.AskYesNo(NotificationArchive::stateText(s) + QStringLiteral(" : ") + chosen.path +
                                  QStringLiteral("\nYine de gönderen program başlatılsın mı?")))
                return;
            // Nothing is marked as sent when the sending program did not start.
            if (!startSendingClient(session)) return;
            archive.markSent(id, QDateTime::currentDateTime());
            const int row = list.recNo();
            load();
            // After reloading, the previously selected row position is kept, limited to the last
            // row in case the list shrank.
            list.setRecNo(std::min(row, list.recordCount() - 1));
            result->setText(QStringLiteral("Gönderen program başlatıldı; gönderilecek dosya: ") +
                            chosen.path);
        });
    });
    QObject::connect(closeButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    interaction().execDialog(dialog);
    // The grid is detached before the list is closed, because list is destroyed before the dialog
    // that owns the grid.
    grid->setDataSet(nullptr);
    list.close();
}

} // namespace tavio
