/*
 * Puts two pages on one sheet, both working on the same server object and thus the same settings.
 */
#include "comm/RemoteConnectionSheet.h"

CRemoteConnectionSheet::CRemoteConnectionSheet(const QString& caption, CGatewayServer& server,
                                               QWidget* parent, int selectPage)
    : fw::PropertySheet(caption, parent, selectPage)
    , m_networkPage(server)
    , m_gatewayPage(server)
{
    AddPage(&m_networkPage);
    AddPage(&m_gatewayPage);
}
