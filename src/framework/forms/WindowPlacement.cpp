/*
 * Stores and restores each form's window geometry in the station settings through FSDM.
 * RestorePlacement reads the saved text, parses it, fits it onto the current screens, applies it
 * and marks the form. TForm::done later calls RememberPlacement for marked forms, which turns the
 * geometry back into text. canKeep gates both ends, so forms shown as tabs or opened without a
 * ready connection are neither restored nor stored.
 */
#include "framework/forms/WindowPlacement.h"

#include "framework/forms/TForm.h"
#include "framework/session/TFSDM.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavio {

namespace {

const QString kSection = QStringLiteral("Pencere Konumları");

QString placementKey(const TForm& form) { return FSDM->UserCode + u' ' + form.objectName(); }

// Placements are kept only in a session with a database and for named window forms.
bool canKeep(const TForm& form) {
    return FSDM && FSDM->ConnectionReady && form.KeepsPlacement && !form.objectName().isEmpty() &&
           !form.hostTabs();
}

} // namespace

// QRect(10,20,800,600) while maximized gives "10,20,800,600,M".
QString placementText(const Placement& p) {
    const QRect& r = p.normal;
    QString text = QString::number(r.x()) + u',' + QString::number(r.y()) + u',' +
                   QString::number(r.width()) + u',' + QString::number(r.height());
    if (p.maximized) text += QStringLiteral(",M");
    return text;
}

std::optional<Placement> parsePlacement(const QString& text) {
    const QStringList parts = text.trimmed().split(u',');
    // Accepts four numbers, or five parts whose fifth is M. Each part is trimmed, so " 10,
    // 20,800,600 ,M" still parses, while an empty text splits into one part and fails.
    if (parts.size() != 4 && !(parts.size() == 5 && parts.at(4).trimmed() == QLatin1String("M")))
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // A zero or negative width or height counts as a damaged value.
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return Placement{QRect(v[0], v[1], v[2], v[3]), parts.size() == 5};
}

Placement fitToScreens(const Placement& p, const QSize& minimumSize) {
    Placement fitted = p;
    QRect& r = fitted.normal;
    r.setSize(r.size().expandedTo(minimumSize));
    QScreen* screen = QGuiApplication::screenAt(r.center());
    const bool onScreen = screen != nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all, the rect keeps only its growth to the minimum size.
    if (!screen) return fitted;
    const QRect area = screen->availableGeometry();
    r.setSize(r.size().boundedTo(area.size()));
    // A centre that lies on no screen gets the window centred on the primary screen's available
    // area.
    if (!onScreen) r.moveCenter(area.center());
    // A window partly beyond the screen's edges comes back inside them.
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    // Right and bottom are pulled in first, then left and top. Since the size is already bounded
    // to the area, the second pair only moves windows that started left of or above it. For
    // example, x=1800 with width 400 on an area 1920 wide becomes x=1520.
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return fitted;
}

void RestorePlacement(TForm& form) {
    if (!canKeep(form)) return;
    // Set even when nothing is saved yet, so the first close stores a placement.
    form.RemembersPlacement = true;
    const std::optional<Placement> saved =
        parsePlacement(FSDM->ReadStationConfig(kSection, placementKey(form), QString()));
    if (!saved) return;
    const Placement p = fitToScreens(*saved, form.minimumSize());
    form.setGeometry(p.normal);
    // Only the maximized bit changes; every other window-state bit is kept.
    form.setWindowState(p.maximized ? form.windowState() | Qt::WindowMaximized
                                    : form.windowState() & ~Qt::WindowMaximized);
}

void RememberPlacement(const TForm& form) {
    if (!canKeep(form) || !form.isVisible()) return;
    Placement p;
    p.maximized = form.isMaximized();
    // A maximized form stores its normal geometry, so restoring gives back the size it had before
    // it was maximized.
    p.normal = p.maximized ? form.normalGeometry() : form.geometry();
    if (!p.normal.isValid()) return;
    const QString text = placementText(p);
    // Writes only when the stored text differs.
    if (FSDM->ReadStationConfig(kSection, placementKey(form), QString()) != text)
        FSDM->WriteStationConfig(kSection, placementKey(form), text);
}

} // namespace tavio
