/*
 * Builds a standard form over a table or a free statement, names it after the table so it reads
 * its own definition file, and shows it modally. Each key of that file's "Fonksiyonlar" section
 * becomes a menu action that runs the key's statement and then reloads the list.
 */
#include "framework/forms/GenericList.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/TFStdDao.h"
#include "framework/session/TFSDM.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"

#include <QAction>
#include <QMenuBar>
#include <memory>

namespace tavio {

TFStdAdo* CreateGenericList(const QString& tableOrStatement, const QString& filter) {
    const GenericListNames names = genericListNames(tableOrStatement);
    auto* form = new TFStdDao;
    TDDSet& ds = *form->tDBG;
    ds.eFilter = filter;
    // A statement becomes the dataset's command text and sets eNotClrCT; any other text is taken
    // as a table name. Either way it is trimmed.
    if (names.statement) {
        ds.commandText = tableOrStatement.trimmed();
        ds.eNotClrCT = true;
    } else {
        ds.eTableName = tableOrStatement.trimmed();
    }
    form->setObjectName(names.componentName);
    form->setCaption(names.caption);

    FormDefinition def(names.componentName, names.caption);
    const IniFile ini(def.path());
    const QString section = QStringLiteral("Fonksiyonlar");
    for (const QString& key : ini.keys(section)) {
        const QString statement = ini.readString(section, key, {});
        QAction* a = form->StdMenu->addAction(key);
        a->setToolTip(statement);
        a->setStatusTip(statement);
        // The busy scope covers only the SQL call. The list is then closed and filtered again so
        // it shows what the statement changed. All of this runs inside guarded.
        QObject::connect(a, &QAction::triggered, form, [form, statement] {
            guarded([&] {
                {
                    BusyScope busy;
                    FSDM->RunSQL(statement);
                }
                form->tDBG->close();
                form->Filitrele();
            });
        });
    }
    // With no keys in the section the menu stays hidden.
    form->StdMenu->setVisible(!form->StdMenu->actions().isEmpty());
    return form;
}

int OpenGenericList(const QString& tableOrStatement, const QString& filter) {
    // The unique_ptr frees the form once the modal dialog returns.
    std::unique_ptr<TFStdAdo> form(CreateGenericList(tableOrStatement, filter));
    return interaction().execDialog(*form);
}

} // namespace tavio
