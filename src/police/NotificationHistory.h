#pragma once
// The "Bildirim Geçmişi" list of saved notifications, opened from the notification form.
class QWidget;

namespace tavio {

class TFSDM;

// Shows the past files with their figures, "Doğrula" (each file's digest on disk: which are
// missing or altered) and "Yeniden Gönder" (the sending client again for the chosen file); with
// a guest number, only the files that guest appeared in. Modal, through the interaction.
void showNotificationHistory(TFSDM& session, QWidget* parent, int mid = 0);

} // namespace tavio
