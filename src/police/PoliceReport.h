#pragma once
// The hotel's facility code and the police's sending client, both kept in the settings.
#include <QString>

namespace tavio {

class TFSDM;

// Facility code assigned by the police (setting Polis Raporu / "Tesis Kodu", default "9999").
QString facilityCode(TFSDM& session);
// A facility code is digits only, not empty.
bool validFacilityCode(const QString& code);
// Path of the police's sending client (setting Polis Raporu / "Gönderen Program").
QString sendingClientPath(TFSDM& session);
// Starts the sending client with no arguments and does not wait for it. When it cannot be
// started the user is told so with its path and the setting that names it; returns false then.
bool startSendingClient(TFSDM& session);

} // namespace tavio
