#include "framework/reports/ReportSession.h"

namespace tavio {

// One process-wide session, created on first use and shared by every caller.
ReportSession& reportSession() {
    static ReportSession session;
    return session;
}

} // namespace tavio
