#pragma once

#include "comm/RequestOwner.h"

#include <QString>

namespace comm {
class DriveReply;
}

// What answers a request: a reply of the same letter from the same node, for a "W" request about the
// same register, and for an "N" request with a command field (or the status poll) a non-error reply that
// echoes its command code.
struct ReplyKey
{
    QChar letter;
    QChar node;
    QString address; // "W": the register
    QString echo;    // "N": the command code echoed in a non-error reply; empty when nothing is echoed

    // node: whether the node digit is compared (the library path hands on replies of its own node).
    bool IsAnsweredBy(const comm::DriveReply& reply, bool node = true) const;
    // The key of a whole request line; echo is given for an "N" request.
    static ReplyKey Of(const QString& request, const QString& echo = {});
};

// One queued drive request as its owner built it: the whole line (checksum and CR included), its request
// tag, the work mode an "N" request carries (0 for a "W" request), what answers it, who hears how it
// ended and its History entry.
struct TerminalRequest
{
    QString text;
    int tag = 0;
    ReplyKey answer;
    comm::OwnerRef owner;
    int workMode = 0;
    int historyId = 0; // the ID of the History entry the request carries; 0 for none
};
