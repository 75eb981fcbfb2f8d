#pragma once

// The whole program on the library path: CompoWay/F frames to the simulated drive on its
// pseudo-terminal (direct) and FINS pass-through commands to its gateway on the loopback (remote).
#include "DownloadsDriveFixture.h"

#include "comm/GatewayServer.h"
#include "comm/NetworkSelectionDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "fw/PropertySheet.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QMap>
#include <QPlainTextEdit>

#include <algorithm>
#include <string>

enum class Path { Direct, Remote };

inline std::string PathName(Path path)
{
    return path == Path::Direct ? "Direct" : "Remote";
}

class GatewayDrive : public DownloadsDrive
{
public:
    // How a session ends when the drive does not answer, and when its end of the line went away.
    static inline const QString kNoAnswerText =
        QStringLiteral("The drive does not answer. The connection was closed.");
    static inline const QString kLineLostText = QStringLiteral("The connection to the drive was lost.");

protected:
    // The drive (with its gateway for the remote path) and the program set for the library path.
    void startOnLibrary(Path path, const QStringList& driveArguments = {})
    {
        const QString vuz = folder->filePath("VUZ.INI");
        WritePrivateProfileString("NETWORK", "COMPOWAYF", "1", vuz);
        WritePrivateProfileString("NETWORK", "REMOTE", path == Path::Remote ? "1" : "0", vuz);
        QStringList arguments{"--database", folder->filePath("Quintaver_300.mdb")};
        if (path == Path::Remote)
            arguments << "--gateway"
                      << "0";
        startWith(arguments + driveArguments);
        ASSERT_EQ(frame->Session().GatewayStatus(), 0);
        ASSERT_EQ(frame->Session().State().m_bUseLibrary, 1);
        gateway = frame->Gateway();
        ASSERT_EQ(gateway->m_bDirect, path == Path::Direct ? 1 : 0);
        if (path == Path::Remote) {
            // The default gateway on this machine, at the port the simulated one took, also in the master
            // project that the settings sheet starts from.
            QString config = gateway->GetPLCSetting({}, {}, 0, false, "Default");
            ASSERT_TRUE(
                CGatewayServer::SetConfigSetting(config, "ADDRESS", "PORT", drive->dumped("fins.port")));
            ASSERT_TRUE(gateway->ChangePLC("Default", config));
            ASSERT_TRUE(gateway->SaveRemoteProjectCopy());
        }
    }
    // On-line on the direct link with the gateway log opened by Maintenance > Send Command (Debug=1).
    void openLogOnTheDirectLink(QPlainTextEdit*& log)
    {
        setIni("Debug", "1");
        startOnLibrary(Path::Direct);
        command(res::ID_MAINT_SEND_COMMAND);
        ASSERT_TRUE(frame->m_pGatewayWnd->isVisible());
        ASSERT_TRUE(onLine());
        log = frame->m_pGatewayWnd->findChild<QPlainTextEdit*>();
        ASSERT_NE(log, nullptr);
    }
    // The program closed from its main window and started again, the drive left running.
    void restart()
    {
        ASSERT_TRUE(frame->close());
        stop();
        frame = nullptr;
        gateway = nullptr;
        ASSERT_TRUE(start(choose(300)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        gateway = frame->Gateway();
        ASSERT_NE(gateway, nullptr);
    }
    void setDirectLink(const QString& group, const QString& key, const QString& value)
    {
        ASSERT_TRUE(CGatewayServer::SetConfigSetting(gateway->m_DirectPLC.Config, group, key, value));
        ASSERT_TRUE(gateway->ApplyPLCConfig(gateway->m_DirectPLC.Name, gateway->m_DirectPLC.Config));
    }
    // On-line through the library; on failure the messages and the drive's last lines say why.
    ::testing::AssertionResult onLine()
    {
        if (goOnLine())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "messages: " << fw::interaction().shownTexts().join('|').toStdString()
               << "\ndrive: " << drive->transcript().mid(0, 12).join('\n').toStdString();
    }
    int answered(Path path)
    {
        return drive->dumped(path == Path::Direct ? "cwf.frames" : "fins.commands").toInt();
    }
    bool shown(const QString& start)
    {
        return waitFor([&] {
            const QStringList texts = fw::interaction().shownTexts();
            return std::any_of(texts.begin(), texts.end(),
                               [&](const QString& text) { return text.startsWith(start); });
        });
    }

    // A parameters document with every decimal row that needs no restart at its maximum.
    void openChangedParameters()
    {
        folder->writeFile("Project.qpj", "[Versions]\r\n");
        auto* doc = qobject_cast<CParametersDoc*>(
            app->GetParametersTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        ASSERT_NE(doc, nullptr);
        grid = doc->m_pGrid;
        parameters::ParameterTable& table = doc->Table();
        for (int row = 1; row <= table.RowCount(); ++row) {
            const parameters::ParameterRow& r = table.Row(row);
            if (!r.hex && !r.needRestart)
                table.SetValue(row, r.maximum);
        }
    }
    QMap<QString, quint16> registers()
    {
        QMap<QString, quint16> values;
        for (const QString& line : drive->control("dump")) {
            if (line.contains(u'=') && !line.contains(u'.'))
                values[line.section(u'=', 0, 0)] = quint16(line.section(u'=', 1).toUInt(nullptr, 16));
        }
        return values;
    }
    quint16 gridValue(long row) const
    {
        const QString value = grid->GetCellText(row, CParametersView::ColValue);
        return grid->GetCellText(row, CParametersView::ColHex) == "TRUE"
                   ? quint16(value.mid(2).toUInt(nullptr, 16))
                   : quint16(value.toInt());
    }
    QString gridAddress(long row) const
    {
        return ("0000" + grid->GetCellText(row, CParametersView::ColId).mid(2)).right(4);
    }

    // The network selection (Communication > Setting on the library path) with the script for the sheet
    // that its Settings button opens; Close ends it.
    void editNetworkSettings(int connectionType, const std::function<void(fw::PropertySheet&)>& sheetScript)
    {
        fw::interaction().answerNextModal([connectionType](QDialog& dialog) {
            auto& selection = dynamic_cast<CNetworkSelectionDlg&>(dialog);
            auto* type = selection.GetDlgItemAs<QComboBox>(res::IDC_NETWORK_CONNECTION_TYPE);
            for (int step = 0; step < type->count() && type->currentIndex() != connectionType; ++step)
                userinput::key(type, type->currentIndex() < connectionType ? Qt::Key_Down : Qt::Key_Up);
            userinput::click(selection.GetDlgItem(res::IDC_NETWORK_SETTINGS));
            userinput::click(selection.GetDlgItem(fw::IDOK));
        });
        fw::interaction().answerNextModal(
            [sheetScript](QDialog& dialog) { sheetScript(dynamic_cast<fw::PropertySheet&>(dialog)); });
        command(res::ID_COMM_SETTING);
    }

    CGatewayServer* gateway = nullptr;
    CVSFlexGrid* grid = nullptr;
};
