#pragma once

#include "comm/CamDownloadPlan.h"
#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"

#include <QObject>

#include <vector>

namespace comm {

class CamDownloadHost;
struct DriveState;
class TerminalEngine;

// File > Download Cam: the profiles marked for download go as one queue of requests (see
// CamDownloadRequests), each sent after the reply to the one before. Every reply steps the progress; the
// reply to the store command ends the window. An error of the drive (a cam error, 23h to 2Eh, or any
// other refusal of a request) voids the download: the window ends, the rest is not sent and nothing is
// being stored. So does a request that ends without a reply.
class CamDownload : public QObject, public RequestOwner
{
    Q_OBJECT
public:
    static constexpr int kCamTag = comm::kCamTag;

    CamDownload(DriveState& state, TerminalEngine& engine, CamDownloadHost& host, QObject* parent = nullptr);

    // Checks the limits (with a message when they are broken) and queues the download; false when
    // nothing was sent.
    bool Start(const std::vector<CamDownloadProfile>& profiles);
    // Queues every request of the download with the cam tag; the tag is 0 again afterwards.
    void BuildCamDownload(const std::vector<CamDownloadProfile>& profiles);
    // A reply of the download (completion message WM_APP+10) to the request.
    void OnReplyCheck(const QString& request, bool failed);
    // How a request of the download ended.
    void OnRequestOutcome(const RequestOutcome& outcome) override;

signals:
    // One reply more of the transfer.
    void stepped();

private:
    void voidDownload();

    DriveState& m_state;
    TerminalEngine& m_engine;
    CamDownloadHost& m_host;
};

} // namespace comm
