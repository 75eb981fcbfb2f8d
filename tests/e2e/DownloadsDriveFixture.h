#pragma once

// The program on-line with the simulated drive and a new project whose program and cam documents the
// tests fill; the downloads run through the frame's commands.
#include "OnlineDriveFixture.h"

#include "cam/CamDoc.h"
#include "cam/CamPointGeneration.h"
#include "cam/CamProfile.h"
#include "fw/ChildFrame.h"
#include "fw/PropertySheet.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"

struct StraightSegment
{
    int masterEnd;
    int masterStep;
    int slaveEnd;
};

class DownloadsDrive : public OnlineDrive
{
protected:
    static constexpr auto kTransferTimeout = 30000ms;

    // The drive seeded with the program's own database, on-line, with a new (empty) project.
    void startOnLine(QStringList driveArguments = {})
    {
        startWith(QStringList{"--database", folder->filePath("Quintaver_300.mdb")} + driveArguments);
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        app->OnFileNewProject();
        ASSERT_NE(program(), nullptr);
        ASSERT_NE(cams(), nullptr);
        ASSERT_TRUE(goOnLine());
        // The start-up requests are all answered.
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        fw::interaction().reset();
    }

    CProgramDoc* program() const
    {
        return frame->m_pProgramFrame
                   ? qobject_cast<CProgramDoc*>(frame->m_pProgramFrame->GetActiveDocument())
                   : nullptr;
    }
    CProgramView* programView() const
    {
        return frame->m_pProgramFrame ? qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView())
                                      : nullptr;
    }
    CCamDoc* cams() const
    {
        return frame->m_pCamFrame ? qobject_cast<CCamDoc*>(frame->m_pCamFrame->GetActiveDocument()) : nullptr;
    }

    // A line of the catalogue command with its values.
    CProgramLine lineOf(int opCode, const QStringList& values) const
    {
        CProgramLine line;
        EXPECT_TRUE(app->FindCommand(line.m_definition, opCode)) << opCode;
        line.m_nOpCode = std::int16_t(opCode);
        line.m_strName = line.m_definition.name;
        line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
        for (int i = 0; i < values.size(); ++i)
            line.m_values[size_t(i)] = values[i];
        return line;
    }

    // A profile of straight segments chained from master 0 and slave 0.
    void addProfile(int number, const std::vector<StraightSegment>& segments, bool download = true)
    {
        auto profile = std::make_unique<CCamProfile>();
        profile->download = download;
        int masterStart = 0;
        int slaveStart = 0;
        for (const StraightSegment& s : segments) {
            auto segment = std::make_unique<CCamSegment>();
            segment->masterStart = masterStart;
            segment->masterEnd = s.masterEnd;
            segment->slaveStart = slaveStart;
            segment->slaveEnd = s.slaveEnd;
            segment->masterStep = s.masterStep;
            segment->curveShape = QStringLiteral("Straight Line");
            ASSERT_EQ(cam::CalcSegmentPoints(*segment), cam::Generation::Done);
            masterStart = s.masterEnd;
            slaveStart = s.slaveEnd;
            profile->AppendSegment(std::move(segment));
        }
        cams()->AddProfile(number, 0, std::move(profile));
    }

    // The transfer's window has gone and the main window is enabled again.
    bool waitForTransferEnd()
    {
        return waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); },
                       kTransferTimeout);
    }
    // The drive has reported the end of its store.
    bool waitForStored()
    {
        return waitFor([this] { return !frame->Session().State().m_bStoring; }, kTransferTimeout);
    }
    bool commandEnabled(int id)
    {
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(id)->isEnabled();
    }
    // The store states the drive reported, in order ("B2", "B0").
    QStringList storeStatesSent() const
    {
        QStringList states;
        for (const QString& line : drive->transcript()) {
            const QStringList parts = line.split(u' ');
            if (parts.size() >= 3 && parts[1] == u"TX" && parts[2].startsWith(u'N') &&
                parts[2].mid(2, 1) == u"1" && parts[2].mid(5, 1) == u"B")
                states << parts[2].mid(5, 2);
        }
        return states;
    }
    // The requests the drive received with the command code.
    QStringList receivedCommands(const QString& code) const
    {
        QStringList found;
        for (const QString& request : ReceivedRequests(drive->transcript()))
            if (request.startsWith(u'N') && request.mid(5, 2) == code)
                found << request;
        return found;
    }
};
