#pragma once

// Parameter downloads against the simulated drive: the drive's registers, the writes it received
// and the wait for the end of a download.
#include "OnlineDriveFixture.h"

#include "parameters/ParameterTable.h"

#include <QMap>

// The register value a parameter value text stands for.
inline quint16 RegisterValue(const QString& value, bool hex)
{
    if (hex)
        return quint16(value.mid(2).toUInt(nullptr, 16));
    return quint16(value.toInt());
}

// The register address of a parameter key ("Pn2A0" is register 02A0).
inline QString RegisterOfKey(const QString& key)
{
    return ("0000" + key.mid(2)).right(4);
}

class ParameterTransfer : public OnlineDrive
{
protected:
    static constexpr auto kTransferTimeout = 20000ms;

    // The drive's registers by address, as its dump lists them.
    QMap<QString, quint16> registers()
    {
        QMap<QString, quint16> values;
        for (const QString& line : drive->control("dump")) {
            if (line.contains(u'='))
                values[line.section(u'=', 0, 0)] = quint16(line.section(u'=', 1).toUInt(nullptr, 16));
        }
        return values;
    }

    // The rows of the whole parameters grid whose value the drive does not hold ("Pn281: 2048, drive 100").
    QStringList rowsNotOnTheDrive(const parameters::ParameterTable& rows)
    {
        const QMap<QString, quint16> onDrive = registers();
        QStringList differ;
        for (int row = 1; row <= rows.RowCount(); ++row) {
            const quint16 held = onDrive.value(RegisterOfKey(rows.Key(row)));
            if (RegisterValue(rows.Value(row), rows.IsHex(row)) != held)
                differ << QStringLiteral("%1: %2, drive %3").arg(rows.Key(row), rows.Value(row)).arg(held);
        }
        return differ;
    }

    // The register writes the drive received, in order, as address and value ("20049153").
    QStringList writes() const
    {
        QStringList result;
        for (const QString& request : ReceivedRequests(drive->transcript()))
            if (request.startsWith("W01"))
                result << request.mid(3, 8);
        return result;
    }

    // Until the lock write has been answered and the progress window is gone.
    bool downloadEnds()
    {
        const bool ended = waitFor(
            [this] {
                return writes().contains("20049999") && frame->Session().State().m_nRequestTag == 0 &&
                       !frame->Session().m_pProgressDlg && frame->Session().State().m_nUnlocked == 0;
            },
            kTransferTimeout);
        if (!ended)
            ADD_FAILURE() << "requests: "
                          << ReceivedRequests(drive->transcript()).mid(6).join(' ').right(300).toStdString()
                          << " tag " << frame->Session().State().m_nRequestTag << " unlocked "
                          << frame->Session().State().m_nUnlocked << " window "
                          << !frame->Session().m_pProgressDlg.isNull();
        return ended;
    }
};
