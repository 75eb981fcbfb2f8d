#pragma once

#include "gwlink/gwlink.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

namespace gwlink::message {

// Largest block payload (its size travels as a u16).
inline constexpr std::uint32_t MaxBlockSize = 0xFFFF;

GwlResult create(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block);
GwlResult append(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block);
void release(GwlMessage* message);

struct MessageDeleter
{
    void operator()(GwlMessage* message) const { release(message); }
};
using MessagePtr = std::unique_ptr<GwlMessage, MessageDeleter>;

struct BlockView
{
    std::uint16_t type = 0;
    QByteArrayView payload;
};

// The blocks of a message made here; false when its header or blocks do not add up.
bool blocks(const GwlMessage* message, std::vector<BlockView>* out);

// What a command message asks for.
struct CommandRequest
{
    QByteArray commandName;
    QByteArray data;
    std::uint16_t timeoutMs = 0;                  // 0: the entry's
    std::uint16_t retries = GWL_RETRIES_OF_ENTRY; // GWL_RETRIES_OF_ENTRY: the entry's
    QByteArray information;
};

// A GWL_BLOCK_COMMAND block is required; a GWL_BLOCK_PARAMETERS block is optional; other blocks
// are skipped.
GwlResult parseCommand(const GwlMessage* message, std::uint16_t blockCount, CommandRequest* request);

// A message with one complete GWL_BLOCK_COMMAND_REPLY block that holds raw.
GwlResult buildReply(QByteArrayView raw, MessagePtr* reply);

} // namespace gwlink::message
