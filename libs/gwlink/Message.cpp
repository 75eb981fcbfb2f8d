/*
 * Builds messages as one heap allocation that holds a hidden prefix, the header and then the
 * blocks, and reads them back. create and append both go through addBlock, which grows the
 * allocation and records the bytes in use; blocks walks the same layout with the same rounding and
 * checks it against that count. parseCommand copies a command out of those views, and buildReply
 * wraps raw result bytes in a one-block message. Callers hold a pointer to the header, so release
 * steps back to the start of the allocation before it frees.
 */
#include "gwlink/Message.h"

#include <cstdlib>
#include <cstring>

namespace gwlink::message {

namespace {

// Hidden in front of the header: how many bytes of the allocation the message uses.
struct Prefix
{
    std::uint32_t magic;
    std::uint32_t usedBytes;
};
// The prefix has to stay 8 bytes: the header then lies at a multiple of 8 from the allocation's
// start, which the payload alignment counts on.
static_assert(sizeof(Prefix) == 8);
constexpr std::uint32_t PrefixMagic = 0x474D5347;
constexpr std::size_t BlockHeadSize = 4;
constexpr std::size_t HeaderSize = sizeof(GwlMessage);

GwlResult messageError(unsigned code)
{
    return gwlError(GWL_CLASS_MESSAGE, code);
}

std::byte* baseOf(const GwlMessage* message)
{
    return reinterpret_cast<std::byte*>(const_cast<GwlMessage*>(message)) - sizeof(Prefix);
}

const Prefix* prefixOf(const GwlMessage* message)
{
    return reinterpret_cast<const Prefix*>(baseOf(message));
}

const std::byte* bytesOf(const GwlMessage* message)
{
    return reinterpret_cast<const std::byte*>(message);
}

// Block heads sit at offsets 4, 12, 20, ... so that every payload starts at a multiple of 8.
std::size_t nextHeadOffset(std::size_t used)
{
    // Smallest offset of the form 8k + 4 that is not below used: 4 stays 4, 5 gives (8 / 8) * 8 +
    // 4 = 12, 12 stays 12 and 13 gives 20.
    return ((used + 3) / 8) * 8 + 4;
}

std::uint16_t readU16(const std::byte* at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void writeU16(std::byte* at, std::uint16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

// Grows (or makes, when *message is null) the allocation by one zeroed block.
GwlResult addBlock(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block)
{
    if (size > MaxBlockSize)
        return messageError(GWL_MESSAGE_TOO_LARGE);
    const std::size_t used = *message ? prefixOf(*message)->usedBytes : HeaderSize;
    const std::size_t head = nextHeadOffset(used);
    const std::size_t newUsed = head + BlockHeadSize + size;
    void* oldBase = *message ? baseOf(*message) : nullptr;
    // realloc may move the allocation: after success, pointers to earlier payloads and the old
    // message pointer are invalid. When it fails, the old allocation is untouched and *message
    // still refers to it.
    auto* base = static_cast<std::byte*>(std::realloc(oldBase, sizeof(Prefix) + newUsed));
    if (!base)
        return messageError(GWL_MESSAGE_TOO_LARGE);
    auto* bytes = base + sizeof(Prefix);
    auto* header = reinterpret_cast<GwlMessage*>(bytes);
    if (!oldBase) {
        header->tag = GWL_MESSAGE_TAG;
        header->blockCount = 0;
    }
    // Clears the alignment gap, the block head and the payload in one go, as realloc leaves new
    // bytes undefined.
    std::memset(bytes + used, 0, newUsed - used);
    writeU16(bytes + head, blockType);
    writeU16(bytes + head + 2, std::uint16_t(size));
    ++header->blockCount;
    const Prefix prefix{PrefixMagic, std::uint32_t(newUsed)};
    std::memcpy(base, &prefix, sizeof prefix);
    *message = header;
    *block = bytes + head + BlockHeadSize;
    return GWL_OK;
}

// A NUL-terminated text within the field, or nothing.
bool readText(QByteArrayView field, QByteArray* text)
{
    const qsizetype end = field.indexOf('\0');
    if (end < 0)
        return false;
    *text = field.first(end).toByteArray();
    return true;
}

} // namespace

GwlResult create(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block)
{
    *message = nullptr;
    return addBlock(blockType, size, message, block);
}

GwlResult append(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block)
{
    if (!*message || (*message)->tag != GWL_MESSAGE_TAG || prefixOf(*message)->magic != PrefixMagic)
        return messageError(GWL_MESSAGE_MALFORMED);
    return addBlock(blockType, size, message, block);
}

void release(GwlMessage* message)
{
    if (message)
        std::free(baseOf(message));
}

bool blocks(const GwlMessage* message, std::vector<BlockView>* out)
{
    out->clear();
    if (!message || message->tag != GWL_MESSAGE_TAG || prefixOf(message)->magic != PrefixMagic)
        return false;
    const std::size_t used = prefixOf(message)->usedBytes;
    const std::byte* bytes = bytesOf(message);
    std::size_t pos = HeaderSize;
    for (int i = 0; i < message->blockCount; ++i) {
        const std::size_t head = nextHeadOffset(pos);
        // Two checks per block: the head has to fit before its size can be read, and then the
        // payload has to fit. On false, out may hold the blocks found so far.
        if (head + BlockHeadSize > used)
            return false;
        const std::uint16_t type = readU16(bytes + head);
        const std::uint16_t size = readU16(bytes + head + 2);
        if (head + BlockHeadSize + size > used)
            return false;
        // The views point into the message, so they are valid only until it is grown or released.
        out->push_back(
            {type, QByteArrayView(reinterpret_cast<const char*>(bytes + head + BlockHeadSize), size)});
        pos = head + BlockHeadSize + size;
    }
    return true;
}

// The first block of each known type counts; a second one is skipped like an unknown type. The two
// may come in either order. request may be partly filled when this fails.
GwlResult parseCommand(const GwlMessage* message, std::uint16_t blockCount, CommandRequest* request)
{
    std::vector<BlockView> found;
    if (!blocks(message, &found) || message->blockCount != blockCount)
        return messageError(GWL_MESSAGE_MALFORMED);
    *request = {};
    bool haveCommand = false;
    bool haveParameters = false;
    for (const BlockView& block : found) {
        if (block.type == GWL_BLOCK_PARAMETERS && !haveParameters) {
            GwlParametersBlock parameters;
            if (std::size_t(block.payload.size()) < sizeof parameters)
                return messageError(GWL_MESSAGE_MALFORMED);
            std::memcpy(&parameters, block.payload.data(), sizeof parameters);
            if (!readText(QByteArrayView(parameters.information, sizeof parameters.information),
                          &request->information))
                return messageError(GWL_MESSAGE_MALFORMED);
            request->timeoutMs = parameters.timeoutMs;
            request->retries = parameters.retries;
            haveParameters = true;
        } else if (block.type == GWL_BLOCK_COMMAND && !haveCommand) {
            GwlCommandBlock command;
            if (std::size_t(block.payload.size()) < sizeof command)
                return messageError(GWL_MESSAGE_MALFORMED);
            std::memcpy(&command, block.payload.data(), sizeof command);
            // Cannot wrap, as the payload was just found to be at least the size of command. With
            // 10 bytes of room a dataLength of 10 passes and 11 is malformed.
            const std::size_t room = std::size_t(block.payload.size()) - sizeof command;
            if (!readText(QByteArrayView(command.name, sizeof command.name), &request->commandName) ||
                command.dataLength > room)
                return messageError(GWL_MESSAGE_MALFORMED);
            request->data = block.payload.sliced(sizeof command, command.dataLength).toByteArray();
            haveCommand = true;
        }
    }
    return haveCommand ? GWL_OK : messageError(GWL_MESSAGE_MISSING_BLOCK);
}

GwlResult buildReply(QByteArrayView raw, MessagePtr* reply)
{
    // Leaves room for the record in front of raw, so the sum passed to create stays within
    // MaxBlockSize.
    if (std::size_t(raw.size()) > MaxBlockSize - sizeof(GwlReplyRecord))
        return messageError(GWL_MESSAGE_TOO_LARGE);
    GwlMessage* message = nullptr;
    void* block = nullptr;
    const GwlResult result =
        create(GWL_BLOCK_COMMAND_REPLY, std::uint32_t(sizeof(GwlReplyRecord) + raw.size()), &message, &block);
    if (gwlFailed(result))
        return result;
    GwlReplyRecord record{};
    record.isComplete = 1;
    record.rawResultLength = std::uint32_t(raw.size());
    std::memcpy(block, &record, sizeof record);
    // memcpy must not be given a null source, which an empty view may have.
    if (!raw.isEmpty())
        std::memcpy(static_cast<std::byte*>(block) + sizeof record, raw.data(), std::size_t(raw.size()));
    // Ownership passes to the caller only here; on the earlier returns reply keeps what it held.
    reply->reset(message);
    return GWL_OK;
}

} // namespace gwlink::message
