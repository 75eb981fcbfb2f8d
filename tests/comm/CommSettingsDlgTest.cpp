/*
 * Follows the serial settings along their whole path: from an INI file into the members of the
 * settings object, on to the communication control, through the modal dialog and back into the
 * file. The file, the members and the control each hold their own copy, and the tests check which
 * of them a step changes. Modal dialogs do not wait for a user: a test first registers an answer,
 * then calls RunSettings, which runs that answer on the open dialog. The control sits on a fake
 * line, so no serial device is needed.
 */
#include "comm/CommSettingsDlg.h"

#include "controls/CommCtrl.h"
#include "fw/Interaction.h"
#include "platform/IniFile.h"
#include "platform/SerialLineFake.h"
#include "res/ResourceIds.h"
#include "support/QStringPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CommSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("VUZ.INI")); }
    // Opening for writing empties the file first, so each call replaces the whole content. The
    // file object closes and flushes at the end of this method, before the settings are loaded.
    void writeIni(const QByteArray& text) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Opens the file anew on every call, so the check sees what was stored rather than what the
    // settings object holds. The substitute text tells an absent key from an empty value.
    QString saved(const char* section, const char* key) const
    {
        return platform::IniFile(iniPath())
            .value(QString::fromLatin1(section), QString::fromLatin1(key))
            .value_or(QStringLiteral("<missing>"));
    }
    static QComboBox* combo(CCommSettingsDlg& dialog, int id) { return dialog.GetDlgItemAs<QComboBox>(id); }
    static QStringList items(QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    QTemporaryDir m_dir;
    // The port table names COM1 alone, yet the tests also select ports 3, 7 and 12: choosing a
    // number does not need an entry here.
    CCommCtrl m_comm{nullptr, std::make_unique<platform::SerialLineFake>(),
                     [] { return platform::PortTable::build({QStringLiteral("COM1=/dev/fake")}, {}); }};
    CCommSettingsDlg m_settings;
};

// No INI file exists yet in the new temporary folder, so the values come from the defaults.
TEST_F(CommSettings, AFirstStartUsesTheDefaults)
{
    m_settings.LoadSettings(iniPath());
    EXPECT_EQ(m_settings.m_strPort, QStringLiteral("COM1"));
    EXPECT_EQ(m_settings.m_strBaudRate, QStringLiteral("19200"));
    EXPECT_EQ(m_settings.m_strParity, QStringLiteral("EVEN"));
    EXPECT_EQ(m_settings.m_strDataBits, QStringLiteral("7"));
    EXPECT_EQ(m_settings.m_strStopBits, QStringLiteral("1"));
    EXPECT_EQ(m_settings.m_strFlowControl, QStringLiteral("None"));
    EXPECT_TRUE(m_settings.m_bEcho);
    EXPECT_FALSE(m_settings.m_bProtocol);
    EXPECT_FALSE(m_settings.m_bSendLF);
    EXPECT_EQ(m_settings.PollingInterval(), 1000);
    EXPECT_FALSE(m_settings.DebugEnabled());
    EXPECT_EQ(m_settings.AxisNumber(), 0);

    ASSERT_TRUE(m_settings.ApplyToPort(m_comm));
    // Baud rate, first letter of the parity, data bits and stop bits: EVEN becomes E.
    EXPECT_EQ(m_comm.GetSettings(), QStringLiteral("19200,E,7,1"));
    EXPECT_EQ(m_comm.GetHandshaking(), CCommCtrl::comNone);
    EXPECT_EQ(m_comm.GetCommPort(), 1);

    ASSERT_TRUE(m_settings.SaveSettings(iniPath(), 1000));
    // The port is stored as a bare number, so COM1 is written as 1.
    const std::pair<const char*, const char*> expected[] = {
        {"Port", "1"},     {"BaudRate", "19200"}, {"DataBits", "7"},
        {"StopBits", "1"}, {"Parity", "EVEN"},    {"FlowControl", "NONE"}, // upper case after the apply
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(saved("LineSetting", key), QString::fromLatin1(value)) << key;
    EXPECT_EQ(saved("General", "Echo"), QStringLiteral("YES"));
    EXPECT_EQ(saved("General", "Protocol"), QStringLiteral("NO"));
    EXPECT_EQ(saved("General", "PollingInterval"), QStringLiteral("1000"));
    EXPECT_EQ(saved("General", "AxisAddress"), QStringLiteral("0"));
    EXPECT_EQ(saved("General", "Debug"), QStringLiteral("<missing>")) << "Debug is read, never written";
}

TEST_F(CommSettings, StoredValuesAreReadAppliedAndWrittenBack)
{
    // Mixed letter case must be understood on reading and comes back in upper case: rts/cts
    // returns as RTS/CTS and Yes as YES. Language stands for a key that the save must leave
    // untouched.
    writeIni(
        "[LineSetting]\r\nPort=12\r\nBaudRate=38400\r\nDataBits=8\r\nStopBits=2\r\nParity=Odd\r\n"
        "FlowControl=rts/cts\r\n[General]\r\nEcho=no\r\nProtocol=Yes\r\nPollingInterval=250\r\nDebug=1\r\n"
        "AxisAddress=5\r\nLanguage=DEU\r\n");
    m_settings.LoadSettings(iniPath());
    EXPECT_FALSE(m_settings.m_bEcho);
    EXPECT_TRUE(m_settings.m_bProtocol);
    EXPECT_EQ(m_settings.PollingInterval(), 250);
    EXPECT_TRUE(m_settings.DebugEnabled());
    EXPECT_EQ(m_settings.AxisNumber(), 5);

    ASSERT_TRUE(m_settings.ApplyToPort(m_comm));
    EXPECT_EQ(m_comm.GetSettings(), QStringLiteral("38400,O,8,2"));
    EXPECT_EQ(m_comm.GetHandshaking(), CCommCtrl::comRTS);
    EXPECT_EQ(m_comm.GetCommPort(), 12);

    // The interval to store is the caller's argument, not the loaded value: 250 was read, 500 is
    // written.
    ASSERT_TRUE(m_settings.SaveSettings(iniPath(), 500));
    EXPECT_EQ(saved("LineSetting", "Port"), QStringLiteral("12"));
    EXPECT_EQ(saved("LineSetting", "FlowControl"), QStringLiteral("RTS/CTS"));
    EXPECT_EQ(saved("General", "Echo"), QStringLiteral("NO"));
    EXPECT_EQ(saved("General", "Protocol"), QStringLiteral("YES"));
    EXPECT_EQ(saved("General", "PollingInterval"), QStringLiteral("500"));
    EXPECT_EQ(saved("General", "AxisAddress"), QStringLiteral("5"));
    EXPECT_EQ(saved("General", "Language"), QStringLiteral("DEU")) << "other keys stay";
}

TEST_F(CommSettings, ValuesThatCannotBeUsedTakeTheirDefaults)
{
    struct Case
    {
        QByteArray ini;
        QString port;
        int polling;
        int axis;
    };
    // Ports and intervals must be above 0 and axis numbers within 0 to 15; 16 and -1 lie just
    // outside. An interval is read up to its first non-digit, so 300ms gives 300, while abc gives
    // no usable number.
    const Case cases[] = {
        {"[LineSetting]\nPort=-3\n", QStringLiteral("COM1"), 1000, 0},
        {"[LineSetting]\nPort=0\n", QStringLiteral("COM1"), 1000, 0},
        {"[General]\nPollingInterval=abc\n", QStringLiteral("COM1"), 1000, 0},
        {"[General]\nPollingInterval=0\n", QStringLiteral("COM1"), 1000, 0},
        {"[General]\nPollingInterval=-50\n", QStringLiteral("COM1"), 1000, 0},
        {"[General]\nPollingInterval=300ms\n", QStringLiteral("COM1"), 300, 0},
        {"[General]\nAxisAddress=16\n", QStringLiteral("COM1"), 1000, 0},
        {"[General]\nAxisAddress=-1\n", QStringLiteral("COM1"), 1000, 0},
        {"[General]\nAxisAddress=15\n", QStringLiteral("COM1"), 1000, 15},
    };
    for (const Case& c : cases) {
        writeIni(c.ini);
        // The same object loads every file, so an absent key must set its default again: after
        // 300ms the next case expects 1000, not the earlier 300.
        m_settings.LoadSettings(iniPath());
        EXPECT_EQ(m_settings.m_strPort, c.port) << c.ini.toStdString();
        EXPECT_EQ(m_settings.PollingInterval(), c.polling) << c.ini.toStdString();
        EXPECT_EQ(m_settings.AxisNumber(), c.axis) << c.ini.toStdString();
    }
}

TEST_F(CommSettings, TheDialogListsTheHeldPortEvenWhenNoSuchDeviceIsPresent)
{
    writeIni("[LineSetting]\r\nPort=7\r\n[General]\r\nAxisAddress=5\r\n");
    m_settings.LoadSettings(iniPath());
    m_settings.ApplyToPort(m_comm);
    fw::interaction().answerNextModal([this](QDialog&) {
        QComboBox* ports = combo(m_settings, res::IDC_COMM_PORT);
        // The caller offers COM1 and COM3; COM7 is added because the settings hold it. Without
        // that entry the list could not show the held port, and OK could not keep it.
        EXPECT_EQ(items(ports),
                  (QStringList{QStringLiteral("COM1"), QStringLiteral("COM3"), QStringLiteral("COM7")}));
        EXPECT_EQ(ports->currentText(), QStringLiteral("COM7"));
        // The settings loaded EVEN and the list entry reads Even, so the held value is matched
        // without regard to letter case.
        EXPECT_EQ(combo(m_settings, res::IDC_COMM_PARITY)->currentText(), QStringLiteral("Even"));
        EXPECT_EQ(combo(m_settings, res::IDC_COMM_FLOW_CONTROL)->currentText(), QStringLiteral("None"));
        // The list position is the axis number itself, 0 to 15, hence sixteen entries.
        EXPECT_EQ(combo(m_settings, res::IDC_COMM_AXIS_ADDRESS)->currentIndex(), 5);
        EXPECT_EQ(combo(m_settings, res::IDC_COMM_AXIS_ADDRESS)->count(), 16);
        EXPECT_EQ(combo(m_settings, res::IDC_COMM_BAUD_RATE)->count(), 9);
        m_settings.accept();
    });
    EXPECT_EQ(m_settings.RunSettings(m_comm, {QStringLiteral("COM1"), QStringLiteral("COM3")}), fw::IDOK);
    EXPECT_EQ(m_settings.m_strPort, QStringLiteral("COM7")) << "OK keeps the port";
    ASSERT_TRUE(m_settings.SaveSettings(iniPath(), 1000));
    EXPECT_EQ(saved("LineSetting", "Port"), QStringLiteral("7"));
}

TEST_F(CommSettings, OkAppliesTheChoicesAndCancelKeepsEverything)
{
    m_settings.LoadSettings(iniPath());
    m_settings.ApplyToPort(m_comm);
    const QStringList ports{QStringLiteral("COM1"), QStringLiteral("COM3")};

    fw::interaction().answerNextModal([this](QDialog&) {
        combo(m_settings, res::IDC_COMM_BAUD_RATE)->setCurrentText(QStringLiteral("115200"));
        combo(m_settings, res::IDC_COMM_PORT)->setCurrentText(QStringLiteral("COM3"));
        // Both changes stay in the widgets; rejecting must not carry them to the members or to the
        // control.
        m_settings.reject();
    });
    EXPECT_EQ(m_settings.RunSettings(m_comm, ports), fw::IDCANCEL);
    EXPECT_EQ(m_settings.m_strBaudRate, QStringLiteral("19200"));
    EXPECT_EQ(m_comm.GetSettings(), QStringLiteral("19200,E,7,1"));
    EXPECT_EQ(m_comm.GetCommPort(), 1);

    fw::interaction().answerNextModal([this](QDialog&) {
        combo(m_settings, res::IDC_COMM_BAUD_RATE)->setCurrentText(QStringLiteral("115200"));
        combo(m_settings, res::IDC_COMM_PARITY)->setCurrentText(QStringLiteral("None"));
        combo(m_settings, res::IDC_COMM_DATA_BITS)->setCurrentText(QStringLiteral("8"));
        combo(m_settings, res::IDC_COMM_FLOW_CONTROL)->setCurrentText(QStringLiteral("XON/XOFF"));
        combo(m_settings, res::IDC_COMM_PORT)->setCurrentText(QStringLiteral("COM3"));
        combo(m_settings, res::IDC_COMM_AXIS_ADDRESS)->setCurrentIndex(9);
        m_settings.GetDlgItemAs<QCheckBox>(res::IDC_COMM_PROTOCOL)->setChecked(true);
        m_settings.accept();
    });
    // Accepting also applies the choices to the control; the test makes no ApplyToPort call of its
    // own. The stop bits were not touched and keep their 1.
    EXPECT_EQ(m_settings.RunSettings(m_comm, ports), fw::IDOK);
    EXPECT_EQ(m_comm.GetSettings(), QStringLiteral("115200,N,8,1"));
    EXPECT_EQ(m_comm.GetHandshaking(), CCommCtrl::comXOnXoff);
    EXPECT_EQ(m_comm.GetCommPort(), 3);
    EXPECT_EQ(m_settings.AxisNumber(), 9);
    EXPECT_TRUE(m_settings.m_bProtocol);
}

TEST_F(CommSettings, SettingsTheControlRefusesKeepTheDialogOpen)
{
    writeIni("[LineSetting]\r\nBaudRate=fast\r\n");
    m_settings.LoadSettings(iniPath());
    EXPECT_FALSE(m_settings.ApplyToPort(m_comm)) << "a failed apply is reported to the caller";
    // Drops the messages of the failed apply above, so that the later check sees just those caused
    // by the dialog.
    fw::interaction().reset();
    const QString before = m_comm.GetSettings();

    fw::interaction().answerNextModal([this](QDialog&) {
        EXPECT_EQ(combo(m_settings, res::IDC_COMM_BAUD_RATE)->currentText(), QStringLiteral("fast"))
            << "a stored value is shown, not lost";
        combo(m_settings, res::IDC_COMM_PORT)->setCurrentText(QStringLiteral("COM3"));
        m_settings.accept();
        EXPECT_TRUE(m_settings.isVisible()) << "the dialog stays open for a correction";
    });
    // The answer ends with the dialog still open, and the run then counts as cancelled.
    EXPECT_EQ(m_settings.RunSettings(m_comm, {QStringLiteral("COM1"), QStringLiteral("COM3")}), fw::IDCANCEL);
    EXPECT_FALSE(fw::interaction().shownTexts().isEmpty()) << "the control said why";
    EXPECT_EQ(m_settings.m_strBaudRate, QStringLiteral("fast"));
    // COM3 was a usable choice, yet it is dropped together with the refused baud rate: the choices
    // are taken over as a whole or not at all.
    EXPECT_EQ(m_settings.m_strPort, QStringLiteral("COM1"));
    EXPECT_EQ(m_comm.GetSettings(), before);
    EXPECT_EQ(m_comm.GetCommPort(), 1);

    fw::interaction().answerNextModal([this](QDialog&) {
        combo(m_settings, res::IDC_COMM_BAUD_RATE)->setCurrentText(QStringLiteral("9600"));
        m_settings.accept();
    });
    // The same object can be run again after a refused attempt, and with a valid rate OK goes
    // through.
    EXPECT_EQ(m_settings.RunSettings(m_comm, {QStringLiteral("COM1")}), fw::IDOK);
    EXPECT_EQ(m_comm.GetSettings(), QStringLiteral("9600,E,7,1"));
}

} // namespace
