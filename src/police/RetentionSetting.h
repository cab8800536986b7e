#pragma once
// How long the hotel keeps its guests' identity data: a hotel-wide setting in years. 0 keeps
// everything; otherwise at least five years, the time the lodging register must be kept.
#include <QString>

namespace tavio {

class TFSDM;

namespace retention {

// The setting's caption and its help text for the settings screen.
QString caption();
QString helpText();

// The period in years; 0 (keep) when unset or not a number.
int years(TFSDM& session);
// Why text cannot be the period, in Turkish; empty when it can (0, or 5 and more).
QString refusal(const QString& text);
// Writes the period; throws Error with the refusal when it cannot be one.
void setYears(TFSDM& session, const QString& text);

} // namespace retention
} // namespace tavio
