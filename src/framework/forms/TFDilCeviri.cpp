/*
 * Edits the LANGCAPT translation table in a standard form that works in its grid only. It also
 * seeds the table with a form's captions the first time that form's translations are opened.
 * BtnDetayClick copies the current row's non-empty translations to every row with the same
 * caption, then reloads the grid on that caption. OpenLanguageTable inserts the form's captions
 * when OpenSQL returns false for its rows, then opens the table filtered to that form.
 */
#include "framework/forms/TFDilCeviri.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/FormOpening.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace tavio {

TFDilCeviri::TFDilCeviri(QWidget* parent) : TFStdDev(parent) {
    setCaption(QStringLiteral("Dil Çeviri Tablosu"));
    tDBG->eTableName = QStringLiteral("LANGCAPT");
    tDBG->eOrder = QStringLiteral("FORMNAME,COMPNAME");
    // The table is edited in the grid.
    ListOnly = true;
    labelFields({{"LANGID", "LangID"},
                 {"FORMNAME", "Form Name"},
                 {"COMPNAME", "Comp Name"},
                 {"CAPTION", "Caption"},
                 {"LANG1", "English"},
                 {"LANG2", "German"},
                 {"LANG3", "Russian"},
                 {"LANG4", "Ek Dil 1"},
                 {"LANG5", "Ek Dil 2"}});
}

TFDilCeviri::~TFDilCeviri() = default;

void TFDilCeviri::FormShow() {
    TFStdDev::FormShow();
    // The detail command is the translation to all forms: there is no detail page.
    BtnDetay->setEnabled(true);
    ADetay->setEnabled(true);
}

void TFDilCeviri::BtnDetayClick() {
    if (!tDBG->active() || tDBG->isEmpty()) return;
    // An edit still pending in the grid is posted first, so the values copied below are the ones
    // on screen.
    if (tDBG->editing()) postList();
    const QString caption = tDBG->fieldByName(u"CAPTION").asString();
    if (!FSDM->AskYesNo(QStringLiteral("Tüm Formlarda ") + caption +
                        QStringLiteral("  Çevrilecektir. Onaylayınız")))
        return;
    // Only non-empty LANG columns are copied. A row with LANG1 "Save" and LANG2 empty updates
    // LANG1 everywhere and leaves every LANG2 unchanged.
    for (int n = 1; n <= 5; ++n) {
        const QString column = QStringLiteral("LANG") + QString::number(n);
        const TField* f = tDBG->findField(column);
        if (!f || f->asString().isEmpty()) continue;
        FSDM->RunSQLW(QStringLiteral("UPDATE LANGCAPT SET ") + column + u'=' + QuoteSQL(f->asString()) +
                      QStringLiteral(" WHERE CAPTION=") + QuoteSQL(caption));
    }
    // Reopening shows the updated rows, and the cursor goes back to the first row with the same
    // caption.
    tDBG->close();
    tDBG->open();
    tDBG->locate(QStringLiteral("CAPTION"), {caption});
    RecordNoShow();
}

// Collects object name and text pairs from the widgets that have a "text" property, leaving out
// line edits, and from the actions. Objects with an empty name or text are skipped, and for a
// repeated name the first text wins.
QList<std::pair<QString, QString>> formCaptions(const QWidget& form) {
    QList<std::pair<QString, QString>> captions;
    const auto note = [&](const QObject* o) {
        const QString name = o->objectName();
        const QString text = o->property("text").toString();
        if (name.isEmpty() || text.isEmpty()) return;
        for (const auto& c : captions)
            if (c.first == name) return;
        captions.append({name, text});
    };
    for (const QWidget* w : form.findChildren<QWidget*>())
        if (w->metaObject()->indexOfProperty("text") >= 0 && !qobject_cast<const QLineEdit*>(w)) note(w);
    for (const QAction* a : form.findChildren<QAction*>())
        note(a);
    return captions;
}

void OpenLanguageTable(QWidget& form) {
    const QString name = form.objectName();
    if (!FSDM->OpenSQL(QStringLiteral("SELECT * FROM LANGCAPT WHERE FORMNAME=") + QuoteSQL(name)))
        for (const auto& [component, caption] : formCaptions(form))
            FSDM->RunSQLW(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION) VALUES (") +
                          QuoteSQL(name) + QStringLiteral(", ") + QuoteSQL(component) + QStringLiteral(", ") +
                          QuoteSQL(caption) + u')');
    // The static QPointer keeps its value across calls and becomes null once the form it points to
    // is destroyed.
    static QPointer<TFDilCeviri> table;
    OpenForm(table, omList, true, QStringLiteral("FORMNAME=") + QuoteSQL(name));
}

} // namespace tavio
