#pragma once
// The run-time form designer of the record page: the designed controls (labels and controls
// bound to fields of the form's table) live on one page widget; while the designer is active a
// transparent surface lies over them, where the user selects, drags (snapped to 4 pixels),
// sizes by the lower right corner or with Shift+arrows, moves with the arrows, deletes with
// Delete, adds controls and edits their caption, field and size from its menu.
#include "framework/forms/DesignedFields.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tavio {

class DataSource;

class DesignSurface : public QWidget {
    Q_OBJECT
public:
    // page holds the controls; ds is the data source they are bound to.
    DesignSurface(QWidget* page, DataSource* ds);
    ~DesignSurface() override;

    // Fields offered for bound controls.
    void setFieldNames(const QStringList& names) { m_fieldNames = names; }
    const QStringList& fieldNames() const { return m_fieldNames; }

    // Replaces the controls with the designed fields.
    void load(const QList<DesignedField>& fields);
    // The controls as designed fields, in their order on the page.
    QList<DesignedField> fields() const;
    QList<QWidget*> controls() const { return m_controls; }
    QWidget* control(const QString& objectName) const;

    void setActive(bool on);
    bool isActive() const { return isVisible(); }
    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }

    // Places a new control (snapped) and selects it; throws Error for an unknown class or a
    // bound class without a field.
    QWidget* addControl(const QString& className, const QString& field, const QPoint& at,
                        const QString& caption = {});
    void select(QWidget* control);
    QWidget* selected() const { return m_selected; }
    void moveSelected(int dx, int dy);
    void resizeSelected(int dw, int dh);
    void removeSelected();
    // Caption, field, size and (combo box) choices of a control.
    void setControlProperties(QWidget* control, const QString& caption, const QString& field,
                              const QSize& size, const QString& items = {});
    // The properties dialog of the selected control.
    void editSelected();

    // Menu commands of the surface that belong to the form.
    std::function<void()> saveRequested;
    std::function<void()> closeRequested;

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* createControl(const DesignedField& d);
    QWidget* controlAt(const QPoint& p) const;
    bool onResizeHandle(const QPoint& p) const;
    QString newObjectName(const QString& className) const;
    void setGeometryOf(QWidget* control, const QRect& r);
    void fitPage();
    void touch();

    QWidget* m_page;
    DataSource* m_ds;
    QStringList m_fieldNames;
    QList<QWidget*> m_controls;
    QPointer<QWidget> m_selected;
    enum class Drag { None, Move, Resize } m_drag = Drag::None;
    QPoint m_dragStart;
    QRect m_startGeometry;
    bool m_modified = false;
};

} // namespace tavio
