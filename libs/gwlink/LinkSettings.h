#pragma once

#include "gwlink/gwlink.h"

#include "platform/SerialLine.h"

#include <QByteArrayView>
#include <QHostAddress>

namespace gwlink {

// How to reach the PLC or drive of an entry, read from its configuration string:
//
//   [NET]NET:CompowayF;TMO:2000;[DRVR]PORT:COM1,9600,Even,7,1;[CompoWayF]NumberOfRetries:0;
//       CompoWay/F over the serial line COMn of the program's port table.
//   [NET]NET:ETHERNET;TMO:2000;[ADDRESS]IP:127.0.0.1;PORT:9600;DNA:0;DA1:1;SNA:0;SA1:0;SA2:0;
//       FINS over UDP to IP and PORT (default 9600); the FINS addresses default to 0.
//
// TMO is the time-out of one attempt in ms (default 2000), NumberOfRetries the re-sends after a
// failed attempt (default 0); a command's own parameters block overrides both.
struct LinkSettings
{
    enum class Kind { CompowaySerial, FinsUdp };

    struct Serial
    {
        int portNumber = 0; // COMn
        platform::SerialSettings line;
    };

    struct Udp
    {
        QHostAddress address;
        quint16 port = 9600;
        quint8 dna = 0;
        quint8 da1 = 0;
        quint8 sna = 0;
        quint8 sa1 = 0;
        quint8 sa2 = 0;
    };

    Kind kind = Kind::CompowaySerial;
    Serial serial;
    Udp udp;
    int timeoutMs = 2000;
    int retries = 0;

    // GWL_CONNECT_UNSUPPORTED_NETWORK or GWL_CONNECT_BAD_SETTINGS when the configuration does not say.
    static GwlResult fromConfig(QByteArrayView config, LinkSettings* settings);
};

// The FINS unit address (DA2) from a command's information text "[INFO]UNITADDR:n;"; 0 when it
// names none; false when it is not a number from 0 to 255.
bool unitAddressFromInformation(QByteArrayView information, quint8* unitAddress);

} // namespace gwlink
