#pragma once
// Forms open where the user left them: position, size and the maximized state of each form are
// kept per user and computer (setting section "<computer>-Pencere Konumları", key
// "<user> <form name>", value "left,top,width,height" with ",M" when maximized).
#include <QRect>
#include <QString>
#include <optional>

namespace tavio {

class TForm;

struct Placement {
    QRect normal; // the window's client area when not maximized
    bool maximized = false;
};

QString placementText(const Placement& p);
// nullopt for an empty or damaged value.
std::optional<Placement> parsePlacement(const QString& text);
// The placement fitted onto the screens: no larger than the available area, and moved onto it
// when its centre is on no screen.
Placement fitToScreens(const Placement& p, const QSize& minimumSize);

// Applies the remembered placement of the form (when there is one) and marks the form so that
// closing it stores its placement. Forms shown as tabs are left alone.
void RestorePlacement(TForm& form);
// Stores the placement of a shown window form.
void RememberPlacement(const TForm& form);

} // namespace tavio
