#pragma once

// The auto-tuning windows on a Terminal engine whose serial line is a fake: what they queue is read
// from the engine, replies are left for them as the dispatcher leaves them.
#include "comm/SequenceFixture.h"

#include "comm/TuningSequence.h"
#include "platform/Database.h"
#include "res/DatabaseKey.h"
#include "support/QStringPrinter.h"
#include "support/TestAppFolder.h"
#include "tuning/TuningHost.h"

#include <QAbstractButton>

#include <map>
#include <memory>
#include <utility>

// The main frame as the tuning windows see it.
class FakeTuningHost : public tuning::TuningHost
{
public:
    bool ShowAutoTuningParameters() override
    {
        ++filterRequests;
        return parametersOpen;
    }
    void StopMotion() override { ++stops; }
    bool GetParameterLimits(quint16 number, quint16& minimum, quint16& maximum) override
    {
        const auto it = limits.find(number);
        if (it == limits.end())
            return false;
        minimum = it->second.first;
        maximum = it->second.second;
        return true;
    }
    platform::Database* ParameterDatabase() override { return database; }

    bool parametersOpen = true;
    int filterRequests = 0;
    int stops = 0;
    std::map<quint16, std::pair<quint16, quint16>> limits;
    platform::Database* database = nullptr;
};

class TuningFixture : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        state().m_bOnLine = true;
        state().m_strDriveVersion = QStringLiteral("300");
        sequence = std::make_unique<comm::TuningSequence>(host.state, *engine, transferHost);
    }
    void openDatabase()
    {
        database.Open(TestAppFolder::buildAppFolder() + QStringLiteral("/Quintaver_300.mdb"), false, true,
                      QString::fromLatin1(res::kDatabaseConnect));
        tuningHost.database = &database;
    }
    static void click(QWidget* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        static_cast<QAbstractButton*>(button)->click();
    }

    FakeTuningHost tuningHost;
    platform::Database database;
    std::unique_ptr<comm::TuningSequence> sequence;
};
