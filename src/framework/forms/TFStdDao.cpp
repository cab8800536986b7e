/*
 * The standard form specialised for a plain-grid list. The constructor renames buttons and popup
 * items and puts a single date checkbox with a date box, and a log button, into the title bar.
 * readFormSettings takes the date filter out of the base settings, so the base builds no date
 * picker over a column, and keeps the date field in m_dateField. listConditions then adds a
 * whole-day range on that field while the checkbox is checked. RecordNoShow counts the list with a
 * COUNT(*) query over its statement instead of the loaded rows.
 */
#include "framework/forms/TFStdDao.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/StdFormRules.h"
#include "framework/session/TFSDM.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tavio {

TFStdDao::TFStdDao(QWidget* parent) : TFStdAdo(parent) {
    PrintRec->setText(QStringLiteral("Kayıt Ya&z"));
    Report->setText(QStringLiteral("&Liste Yaz"));
    btnFilitrele->setText(QStringLiteral("&Filitrele"));
    BitBtn7->setText(QStringLiteral("Form Ya&z"));
    BitBtn8->setText(QStringLiteral("&Raporla"));

    // The single date filter and the log button sit in the title bar.
    pnlTarihFilter = new QWidget(Panel1);
    pnlTarihFilter->setObjectName(QStringLiteral("pnlTarihFilter"));
    auto* row = new QHBoxLayout(pnlTarihFilter);
    row->setContentsMargins(0, 0, 0, 0);
    cbTarihFilter = new QCheckBox(QStringLiteral("&Tarih Filitresi"), pnlTarihFilter);
    cbTarihFilter->setObjectName(QStringLiteral("cbTarihFilter"));
    cbTarihFilter->setStyleSheet(QStringLiteral("color:white;"));
    dtpTarihFilter = new QDateEdit(QDate::currentDate(), pnlTarihFilter);
    dtpTarihFilter->setObjectName(QStringLiteral("dtpTarihFilter"));
    dtpTarihFilter->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpTarihFilter->setCalendarPopup(true);
    row->addWidget(cbTarihFilter);
    row->addWidget(dtpTarihFilter);
    pnlTarihFilter->hide();
    BtnLog = new QToolButton(Panel1);
    BtnLog->setObjectName(QStringLiteral("BtnLog"));
    BtnLog->setText(QStringLiteral("Lo&g"));
    BtnLog->setAutoRaise(true);
    BtnLog->setStyleSheet(QStringLiteral("color:white;"));
    // The date panel and log button go just before SBHelp, and only when the title panel has a box
    // layout. Otherwise they stay unplaced children of Panel1.
    if (auto* title = qobject_cast<QBoxLayout*>(Panel1->layout())) {
        const int help = title->indexOf(SBHelp);
        title->insertWidget(help, pnlTarihFilter);
        title->insertWidget(help + 1, BtnLog);
    }
    connect(BtnLog, &QToolButton::clicked, this, [this] { guarded([&] { openChangeLogCommand(); }); });
    // Checking or unchecking lists again. A new date lists again only while the box is checked.
    connect(cbTarihFilter, &QCheckBox::clicked, this, [this] { guarded([&] { Filitrele(); }); });
    connect(dtpTarihFilter, &QDateEdit::dateChanged, this, [this] {
        if (cbTarihFilter->isChecked()) guarded([&] { Filitrele(); });
    });

    // The popup's items under this form's names.
    const std::pair<const char*, const char*> renamed[] = {
        {"Formda Gözükecek Alanları Seç", "Alanları Listeden Seç"},
        {"Form Tasarım Dosyasını Aç", "Kolon Dizayn Dosyasını Aç"},
        {"Form Tasarımını Kaydet", "Kolon Dizaynını Kaydet"},
        {"Tüm Kayıtları Seçili Yap", "Hepsini Seç"},
        {"Telefon Rehberi", "Adres ve Tel Rehberi"}};
    // Items are renamed by their exact current text. The shortcut is looked up by the new name, so
    // it has to run after the renaming.
    for (QAction* a : PupM->actions())
        for (const auto& [from, to] : renamed)
            if (a->text() == QString::fromUtf8(from)) a->setText(QString::fromUtf8(to));
    for (QAction* a : PupM->actions())
        if (a->text() == QStringLiteral("Adres ve Tel Rehberi"))
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
    QAction* print = new QAction(QStringLiteral("Listeyi Yazdır"), PupM);
    connect(print, &QAction::triggered, this, [this] { guarded([&] { ReportClick(); }); });
    // With an empty popup, value(0) is null and the print action is appended instead of put first.
    PupM->insertAction(PupM->actions().value(0), print);
}

TFStdDao::~TFStdDao() = default;

// Only the last ORDER BY is removed, up to a LIMIT that follows it. For example, "SELECT * FROM A
// ORDER BY X LIMIT 100" becomes "SELECT COUNT(*) FROM (SELECT * FROM A LIMIT 100) AS TBL1 ".
QString TFStdDao::countStatement(const QString& statement) {
    QString inner = statement;
    const qsizetype order = inner.lastIndexOf(QStringLiteral(" ORDER BY "), -1, Qt::CaseInsensitive);
    if (order >= 0) {
        // A row limit written after the order stays: the count is that of the list.
        const qsizetype limit = inner.indexOf(QStringLiteral(" LIMIT "), order, Qt::CaseInsensitive);
        inner = inner.left(order) + (limit >= 0 ? inner.mid(limit) : QString());
    }
    return QStringLiteral("SELECT COUNT(*) FROM (") + inner + QStringLiteral(") AS TBL1 ");
}

void TFStdDao::RecordNoShow() {
    // A closed list or one without a statement is counted by loaded rows, as in the base class.
    if (!tDBG->active() || tDBG->commandText.isEmpty()) {
        TFStdAdo::RecordNoShow();
        return;
    }
    const int count = FSDM->SQLLookup(countStatement(tDBG->commandText)).toInt();
    LCount->setText(
        countLineText(count, tDBG->eTop, FSDM->Language.compare(u"TURKISH", Qt::CaseInsensitive) != 0));
}

FormSettings TFStdDao::readFormSettings() {
    FormSettings s = TFStdAdo::readFormSettings();
    // One date box in the title bar instead of a date picker over the column.
    m_dateField = s.dateFilter ? (s.dateField.isEmpty() ? QStringLiteral("TARIH") : s.dateField) : QString();
    s.dateFilter = false;
    s.dateFieldHasTime = false;
    // The panel is shown only when the date field exists in the list.
    pnlTarihFilter->setVisible(!m_dateField.isEmpty() && tDBG->findField(m_dateField));
    // Every field with SAAT in its name gets a two-part time edit mask.
    for (TField* f : tDBG->fields())
        if (f->fieldName().contains(QStringLiteral("SAAT"), Qt::CaseInsensitive))
            f->editMask = QStringLiteral("!90:00;1;_");
    return s;
}

QStringList TFStdDao::listConditions() const {
    QStringList conditions = TFStdAdo::listConditions();
    if (cbTarihFilter->isChecked() && !m_dateField.isEmpty() && tDBG->findField(m_dateField)) {
        const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
        const QDate day = dtpTarihFilter->date();
        const QString column = SqlDialect::bracketed(m_dateField);
        // The whole day, also for values with a time of day.
        conditions << u'(' + column + QStringLiteral(" >= ") + d.date(day) + QStringLiteral(" AND ") +
                          column + QStringLiteral(" < ") + d.date(day.addDays(1)) + u')';
    }
    return conditions;
}

bool TFStdDao::searchBothNames() const {
    // Read on every call, unlike the base class, and with a different setting that defaults to
    // "0".
    return FSDM->ReadConfig(QStringLiteral("Onburo"),
                            QStringLiteral("Listede Isim Ararken Icinde Benzerleri de de Goster"),
                            QStringLiteral("0")) == QLatin1String("1");
}

} // namespace tavio
