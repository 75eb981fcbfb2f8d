#pragma once

// Tools > Autotuning of the whole program against the simulated drive: the drive seeded with the
// program's database, a project open and on-line, and the clicks on the tuning windows.
#include "OnlineDriveFixture.h"

#include "comm/TuningSequence.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/DocTemplate.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersDoc.h"
#include "support/UserInput.h"
#include "tuning/AutotuningDlg.h"
#include "tuning/AutotuningRunDlg.h"

#include <QAbstractButton>
#include <QMap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

// A bound for waits on the tuning drive: each wait ends as soon as the drive gets there. A sanitizer build
// sharing two loaded cores with other suites took more than 20 s from Start to a tuning drive.
inline constexpr auto kTuningTimeout = 60000ms;

class TuningDrive : public OnlineDrive
{
protected:
    // The drive seeded with the program's own database (and the registers given), a project open and
    // on-line; the drive tunes fast. With a parameter section, the project is Project.VUZ holding it,
    // opened through File > Open.
    void startOnLine(const QByteArray& registers = {}, const QByteArray& parameterSection = {})
    {
        startWith({"--database", folder->filePath("Quintaver_300.mdb")}, registers);
        CParametersDoc* doc = nullptr;
        if (parameterSection.isEmpty()) {
            folder->writeFile("Project.qpj", "[Versions]\r\n");
            doc = qobject_cast<CParametersDoc*>(
                app->GetParametersTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        } else {
            folder->writeFile("Project.VUZ", "[Versions]\r\nBuild=300\r\n" + parameterSection);
            chooseFile(folder->filePath("Project.VUZ"));
            command(res::ID_FILE_OPEN);
            if (frame->m_pParametersFrame)
                doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
        }
        ASSERT_NE(doc, nullptr);
        table = &doc->Table();
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        control("tuning times 200 150 1500");
        fw::interaction().reset();
    }
    // Where a click presses the button: a radio button takes it on its circle and text only.
    static QPoint clickPoint(QAbstractButton& button)
    {
        if (!qobject_cast<QRadioButton*>(&button))
            return button.rect().center();
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        return button.style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, &button).center();
    }
    static void click(QDialog& dialog, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(static_cast<fw::Dialog&>(dialog).GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        userinput::click(button, clickPoint(*button));
    }
    // The options window: waits for the drive's inertia ratio, chooses and starts. With the user's
    // parameters the ratio is typed over the one read. The drive's fault, when one is given, is set
    // just before Start; the command filter is checked first when asked for.
    void chooseOptions(bool fine, const QString& userRatio = {}, const QString& fault = {},
                       bool commandFilter = false)
    {
        fw::interaction().answerNextModal([this, fine, userRatio, fault, commandFilter](QDialog& dialog) {
            auto& options = static_cast<tuning::CAutotuningDlg&>(dialog);
            ASSERT_TRUE(waitFor([&] { return options.GetDlgItem(fw::IDOK)->isEnabled(); }))
                << "Start waits for the inertia ratio";
            if (commandFilter)
                click(dialog, res::IDC_TUNING_COMMAND_FILTER);
            if (!fault.isEmpty())
                control(fault);
            if (fine) {
                click(dialog, res::IDC_TUNING_FINE);
                click(dialog,
                      userRatio.isEmpty() ? res::IDC_TUNING_AUTO_SELECT : res::IDC_TUNING_USER_PARAMETERS);
            }
            if (!userRatio.isEmpty())
                userinput::retype(options.GetDlgItem(res::IDC_TUNING_RATIO), userRatio);
            click(dialog, fw::IDOK);
        });
    }
    // The run window's rows are all tuned and its OK is enabled.
    static bool tuned(tuning::CAutotuningRunDlg& run)
    {
        for (int row = 1; row <= run.ParameterRowCount(); ++row)
            if (run.Grid()->GetCellText(row, tuning::CAutotuningRunDlg::ColStatus) != "Tuned")
                return false;
        return run.GetDlgItem(fw::IDOK)->isEnabled();
    }
    QStringList requests() const { return ReceivedRequests(drive->transcript()); }
    QMap<QString, QString> registers() const
    {
        QMap<QString, QString> values;
        for (const QString& line : drive->control("dump"))
            values[line.section(u'=', 0, 0)] = line.section(u'=', 1);
        return values;
    }
    // The tuned values written: register and data of each write of the tuning, in order.
    QStringList tunedWrites(qsizetype from) const
    {
        QStringList writes;
        for (const QString& request : requests().mid(from))
            if (request.startsWith("W01"))
                writes << request.mid(3, 8);
        return writes;
    }
    // Each written value is the drive's and the grid's.
    void expectWrittenValuesEverywhere(const QStringList& writes, const QStringList& retunedByTheDrive = {})
    {
        const QMap<QString, QString> onDrive = registers();
        for (const QString& write : writes) {
            const QString address = write.left(4);
            const QString key = "Pn" + address.right(3);
            SCOPED_TRACE(key.toStdString());
            const int row = table->FindRow(key);
            ASSERT_GT(row, 0);
            const parameters::ParameterRow& r = table->Row(row);
            const QString shown =
                r.hex ? r.value.mid(2) : QStringLiteral("%1").arg(r.value.toUInt(), 4, 16, QLatin1Char('0'));
            EXPECT_EQ(shown.toUpper(), write.mid(4));
            EXPECT_TRUE(r.confirmed);
            if (!retunedByTheDrive.contains(key)) {
                EXPECT_EQ(onDrive.value(address), write.mid(4));
            }
        }
    }

    parameters::ParameterTable* table = nullptr;
};
