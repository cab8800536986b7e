/*
 * Shows and edits the USERD rows of one form, named by the static Heading, which is copied into
 * m_form at construction. Users are read once into m_users to feed the ADI lookup, and new rows
 * get FORM from m_form. The Yetkiler menu adds missing groups or users and then refilters the
 * list, grants or removes every right of the current row, and opens the user form modally. A cell
 * click inverts a right across the selected rows unless m_invertOnClick is false, which
 * TFYetkiTDev arranges.
 */
#include "framework/admin/TFYetkiT.h"

#include "framework/admin/TFUser.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/FormOpening.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace tavio {

QString TFYetkiT::Heading;

// m_form copies Heading now, so later changes to Heading leave this open form unchanged.
TFYetkiT::TFYetkiT(QWidget* parent) : TFStdAdo(parent), m_form(Heading) {
    setCaption(QStringLiteral("Yetki Tanımlama"));
    tDBG->eTableName = QStringLiteral("USERD");
    tDBG->eOrder = QStringLiteral("KODU");
    LabelRightsColumns(*tDBG);
    m_users = std::make_unique<TDDSet>();
    m_users->commandText = QStringLiteral("SELECT KODU,ADI FROM [USER] ORDER BY KODU");
    // The users set is opened before the lookup is defined. The lookup matches tDBG's KODU to
    // m_users' KODU and shows ADI at width 30.
    m_users->open();
    tDBG->addLookupField(QStringLiteral("ADI"), QStringLiteral("KODU"), m_users.get(), QStringLiteral("KODU"),
                         QStringLiteral("ADI"), 30)
        .displayLabel = QStringLiteral("Adı");
    tDBG->OnNewRecord = [this](TDDSet& ds) { ds.fieldByName(u"FORM").setValue(m_form); };

    LFormAdi = new QLabel(m_form, Panel2);
    LFormAdi->setObjectName(QStringLiteral("LFormAdi"));
    LFormAdi->setStyleSheet(QStringLiteral("font-weight:bold;font-size:14px;"));
    if (auto* box = qobject_cast<QBoxLayout*>(Panel2->layout())) box->insertWidget(0, LFormAdi);

    MnYetki = StdMenu->addMenu(QStringLiteral("&Yetkiler"));
    MnYetki->setObjectName(QStringLiteral("MnYetki"));
    // The handler is captured by copy into the connection, so it outlives this constructor; each
    // trigger runs it through guarded.
    const auto item = [this](const char* name, const QString& text, auto&& handler) {
        QAction* a = MnYetki->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, handler] { guarded([&] { handler(); }); });
        return a;
    };
    MnGruplariEkle = item("MnGruplariEkle", QStringLiteral("Grupları Ekle"), [this] { GruplariEkleClick(); });
    MnKullanicilariEkle = item("MnKullanicilariEkle", QStringLiteral("Kullanıcıları Ekle"),
                               [this] { KullanicilariEkleClick(); });
    // Hidden in the menu; its shortcut still reaches it from the form.
    MnKullanicilariEkle->setVisible(false);
    MnKullanicilariEkle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    addAction(MnKullanicilariEkle);
    MnTumYetkileriVer = item("MnTumYetkileriVer", QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"),
                             [this] { TumYetkilerClick(true); });
    MnTumYetkileriAl = item("MnTumYetkileriAl", QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"),
                            [this] { TumYetkilerClick(false); });
    MnYetki->addSeparator();
    MnKullaniciTanimlari = item("MnKullaniciTanimlari", QStringLiteral("Kullanıcı Tanımları Formu"),
                                [this] { KullaniciTanimlariClick(); });
    StdMenu->setVisible(true);

    // A click on a right inverts it on the selected rows and saves them.
    connect(DBG, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { guarded([&] { CellClick(index.row(), index.column()); }); });
}

TFYetkiT::~TFYetkiT() = default;

void TFYetkiT::FormShow() {
    TFStdAdo::FormShow();
    // The panel names the form whose rights these are, whatever the definition file says.
    ListTitle = CardTitle = m_form + QStringLiteral(" Yetkileri");
    Panel1Caption->setText(ListTitle);
}

void TFYetkiT::GruplariEkleClick() {
    // The list is closed and filtered again only when AddMissingSubjects reports that rows were
    // added; true asks for groups, false for users.
    if (AddMissingSubjects(m_form, true)) {
        tDBG->close();
        Filitrele();
    }
}

void TFYetkiT::KullanicilariEkleClick() {
    if (AddMissingSubjects(m_form, false)) {
        tDBG->close();
        Filitrele();
    }
}

void TFYetkiT::TumYetkilerClick(bool granted) {
    // Both directions throw the same kind of error when the list is closed or empty, so nothing is
    // changed.
    if (!tDBG->active() || tDBG->isEmpty())
        throw Error(granted ? QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")
                            : QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz..."));
    SetAllRightsOfRow(*tDBG, granted);
}

void TFYetkiT::KullaniciTanimlariClick() {
    QPointer<TFUser> form;
    OpenModal(form);
}

void TFYetkiT::CellClick(int row, int column) {
    // Clicks are ignored in the twin form and for rows outside the record count.
    if (!m_invertOnClick || !tDBG->active() || row < 0 || row >= tDBG->recordCount()) return;
    const TField* clicked = DBG->dataModel()->fieldAt(column);
    // Only right columns react to a click, and their names are matched case-insensitively; other
    // columns do nothing.
    if (!clicked || !rightColumns().contains(clicked->fieldName(), Qt::CaseInsensitive)) return;
    const QString name = clicked->fieldName();
    DBG->selectRows(row, row);
    const QList<int> rows = DBG->selectedRows();
    // ClickRight decides the new value for the clicked row. The other selected rows are then set
    // to that same value, not each inverted: if the clicked right became false, every selected row
    // gets false. With no value returned, nothing else changes.
    const std::optional<bool> granted = ClickRight(*tDBG, row, name);
    if (!granted) return;
    for (int r : rows)
        if (r != row) SetRight(*tDBG, r, name, *granted);
    // After the other rows are written, the current record is set back to the clicked row.
    tDBG->setRecNo(row);
}

// The twin keeps everything except cell-click inversion.
TFYetkiTDev::TFYetkiTDev(QWidget* parent) : TFYetkiT(parent) { m_invertOnClick = false; }

TFYetkiTDev::~TFYetkiTDev() = default;

} // namespace tavio
