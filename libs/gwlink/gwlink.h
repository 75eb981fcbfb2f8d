#pragma once

// gwlink: projects of PLC entries, configuration strings, and raw commands to a drive over a
// serial CompoWay/F line or over FINS/UDP through a gateway PLC.
//
// Every call returns a 16-bit result word: 0 is success; bit 15 set is an error, with the error
// class in bits 8 to 14 and the code in bits 0 to 7. A few calls give a non-zero code with bit 15
// clear (a warning, such as GWL_UNCHANGED).
//
// A session belongs to the thread that started it, which must run a Qt event loop (the user-interface
// thread). Every call that takes the session is made on that thread; command completions are
// delivered there too, always later from the event loop, never from inside a call.
//
// Buffer sizes are in bytes and include the terminating NUL. Texts are NUL-terminated.

#include <cstddef>
#include <cstdint>

class QObject;

using GwlResult = std::uint16_t;

struct GwlSession;

// ---- Result words ----------------------------------------------------------------------------

inline constexpr GwlResult GWL_OK = 0;
inline constexpr GwlResult GWL_ERROR_BIT = 0x8000;
// Warning of gwlChangePlc: an empty configuration, no new name and no new path changed nothing.
inline constexpr GwlResult GWL_UNCHANGED = 1;

// Error classes (bits 8 to 14).
enum GwlErrorClass : std::uint8_t {
    GWL_CLASS_CALL = 0x01,    // bad argument, unknown handle, wrong thread, buffer too small
    GWL_CLASS_PROJECT = 0x02, // project file
    GWL_CLASS_ENTRY = 0x03,   // PLC entry
    GWL_CLASS_CONFIG = 0x04,  // configuration string
    GWL_CLASS_CONNECT = 0x05, // opening or closing a connection
    GWL_CLASS_MESSAGE = 0x06, // message blocks of a command
    GWL_CLASS_LINK = 0x07,    // the exchange with the PLC or drive
    GWL_CLASS_FINS = 0x08,    // the PLC answered with a FINS end code; the code is its main code
};

// Codes of GWL_CLASS_CALL.
enum GwlCallCode : std::uint8_t {
    GWL_CALL_BAD_ARGUMENT = 0x01,
    GWL_CALL_BAD_SESSION = 0x02,
    GWL_CALL_WRONG_THREAD = 0x03,
    GWL_CALL_BAD_PROJECT = 0x04,
    GWL_CALL_BAD_CONNECTION = 0x05,
    GWL_CALL_BUFFER_TOO_SMALL = 0x06,
    GWL_CALL_NO_EVENT_LOOP = 0x07,
};

// Codes of GWL_CLASS_PROJECT.
enum GwlProjectCode : std::uint8_t {
    GWL_PROJECT_NOT_FOUND = 0x01,
    GWL_PROJECT_UNREADABLE = 0x02,
    GWL_PROJECT_CORRUPT = 0x03,
    GWL_PROJECT_WRITE_FAILED = 0x04,
    GWL_PROJECT_BUSY = 0x05, // another instance kept the project locked too long
    GWL_PROJECT_FULL = 0x06, // no entry id left
};

// Codes of GWL_CLASS_ENTRY.
enum GwlEntryCode : std::uint8_t {
    GWL_ENTRY_NOT_FOUND = 0x01,
    GWL_ENTRY_EXISTS = 0x02,
    GWL_ENTRY_BAD_NAME = 0x03,
    GWL_ENTRY_BAD_PATH = 0x04,
    GWL_ENTRY_CLAIMED = 0x05, // another session or process holds the entry
    GWL_ENTRY_IN_USE = 0x06,  // a connection is open on the entry
};

// Codes of GWL_CLASS_CONFIG.
enum GwlConfigCode : std::uint8_t {
    GWL_CONFIG_MALFORMED = 0x01,
    GWL_CONFIG_KEY_NOT_FOUND = 0x02,
    GWL_CONFIG_TOO_LONG = 0x03,
    GWL_CONFIG_BAD_NAME = 0x04,  // group or key name with a reserved character
    GWL_CONFIG_BAD_VALUE = 0x05, // value with ';' or a control character
};

// Codes of GWL_CLASS_CONNECT.
enum GwlConnectCode : std::uint8_t {
    GWL_CONNECT_BAD_MODE = 0x01,
    GWL_CONNECT_UNSUPPORTED_NETWORK = 0x02,
    GWL_CONNECT_BAD_SETTINGS = 0x03,
    GWL_CONNECT_UNKNOWN_PORT = 0x04,
    GWL_CONNECT_PORT_FAILED = 0x05,
    GWL_CONNECT_SOCKET_FAILED = 0x06,
};

// Codes of GWL_CLASS_MESSAGE.
enum GwlMessageCode : std::uint8_t {
    GWL_MESSAGE_MALFORMED = 0x01,
    GWL_MESSAGE_TOO_LARGE = 0x02,
    GWL_MESSAGE_MISSING_BLOCK = 0x03,
    GWL_MESSAGE_UNKNOWN_COMMAND = 0x04, // command code or command name this link does not carry
    GWL_MESSAGE_BAD_FRAME = 0x05,       // the data is not a frame this link can send
};

// Codes of GWL_CLASS_LINK.
enum GwlLinkCode : std::uint8_t {
    GWL_LINK_TIMEOUT = 0x01,
    GWL_LINK_BAD_CHECKSUM = 0x02,
    GWL_LINK_SHORT_FRAME = 0x03,
    GWL_LINK_UNKNOWN_FRAME = 0x04, // not an answer to the command: wrong node, command or layout
    GWL_LINK_WRITE_FAILED = 0x05,
    GWL_LINK_DEVICE_LOST = 0x06,
    GWL_LINK_CANCELLED = 0x07, // the connection, project or session was closed first
    GWL_LINK_FRAME_TOO_LONG = 0x08,
};

constexpr GwlResult gwlError(unsigned errorClass, unsigned code)
{
    return GwlResult(GWL_ERROR_BIT | ((errorClass & 0x7Fu) << 8) | (code & 0xFFu));
}
constexpr bool gwlFailed(GwlResult result)
{
    return (result & GWL_ERROR_BIT) != 0;
}
constexpr unsigned gwlErrorClass(GwlResult result)
{
    return (result >> 8) & 0x7Fu;
}
constexpr unsigned gwlErrorCode(GwlResult result)
{
    return result & 0xFFu;
}

// ---- Sizes and constants ---------------------------------------------------------------------

inline constexpr std::uint32_t GWL_VERSION = 0x20003;

inline constexpr std::size_t GWL_ID_SIZE = 7;        // entry id: up to 6 digits
inline constexpr std::size_t GWL_NAME_SIZE = 34;     // entry name: up to 33 characters
inline constexpr std::size_t GWL_CONFIG_SIZE = 4096; // configuration: up to 4095 characters
inline constexpr std::size_t GWL_PATH_SIZE = 255;    // entry path: up to 254 characters
inline constexpr std::size_t GWL_FOLDER_SIZE = 260;  // library folder

// Open modes of gwlOpenProject.
inline constexpr unsigned GWL_OPEN_EXISTING = 1; // the file must exist
inline constexpr unsigned GWL_OPEN_ALWAYS = 5;   // an empty project is created when missing

// Open mode of gwlOpenPlc.
inline constexpr unsigned GWL_CONNECT_COMMANDS = 5;

// Status bits of gwlGetPlcStatus.
inline constexpr std::uint16_t GWL_STATUS_OWN = 0x0001;     // claimed by this project handle
inline constexpr std::uint16_t GWL_STATUS_CLAIMED = 0x0002; // claimed by another session or process
inline constexpr std::uint16_t GWL_STATUS_GATEWAY = 0x0004; // a connection of this session goes through it

// Command code of gwlPlcCommand and of its completion.
inline constexpr std::uint16_t GWL_COMMAND_RAW = 0x1DE;

// Block types.
inline constexpr std::uint16_t GWL_BLOCK_PARAMETERS = 0x2CE;
inline constexpr std::uint16_t GWL_BLOCK_COMMAND = 0x2D0;
inline constexpr std::uint16_t GWL_BLOCK_COMMAND_REPLY = 0x2D1;

// Command names of a GWL_BLOCK_COMMAND block.
inline constexpr const char* GWL_RAW_COMMAND = "RAW_COMMAND";           // a whole CompoWay/F frame
inline constexpr const char* GWL_RAW_FINS_COMMAND = "RAW_FINS_COMMAND"; // FINS command code and data

// ---- Messages --------------------------------------------------------------------------------
//
// A message is one allocation in host byte order (little-endian): this header, then its blocks.
// Each block is a 4-byte head (u16 type, u16 payload size) followed by the payload, padded so that
// the next block starts at a multiple of 8 bytes from the header. A block pointer handed out points
// at the payload and stays valid until the next gwlAppendBlock or gwlFreeMessage.

struct GwlMessage
{
    std::uint16_t tag;        // GWL_MESSAGE_TAG
    std::uint16_t blockCount; // passed again to gwlPlcCommand
};
inline constexpr std::uint16_t GWL_MESSAGE_TAG = 0x4D47;

// Payload of GWL_BLOCK_PARAMETERS (1030 bytes).
struct GwlParametersBlock
{
    std::uint16_t timeoutMs; // per attempt; 0: the entry's [NET] TMO
    std::uint16_t retries;   // re-sends after a failed attempt; 0xFFFF: the entry's setting
    std::uint16_t reserved;
    char information[1024]; // "[INFO]UNITADDR:n;" gives the FINS unit address (DA2)
};
static_assert(sizeof(GwlParametersBlock) == 1030);
inline constexpr std::uint16_t GWL_RETRIES_OF_ENTRY = 0xFFFF;

// Payload of GWL_BLOCK_COMMAND: this head, then dataLength data bytes (1092 + n bytes).
struct GwlCommandBlock
{
    char name[64]; // GWL_RAW_COMMAND or GWL_RAW_FINS_COMMAND
    char secondText[1024];
    std::uint32_t dataLength;
};
static_assert(sizeof(GwlCommandBlock) == 1092);

// Payload of GWL_BLOCK_COMMAND_REPLY: this head, then rawResultLength raw bytes.
// RAW_COMMAND: the whole CompoWay/F response frame, STX to BCC.
// RAW_FINS_COMMAND: the FINS response without its 10-byte header (command code, end code, data).
struct GwlReplyRecord
{
    std::int16_t isComplete;
    char formattedResult[1026];
    std::uint32_t rawResultLength;
};
static_assert(sizeof(GwlReplyRecord) == 1032);

// ---- Callbacks -------------------------------------------------------------------------------

// Once per entry, in file order; return 1 to go on, 0 to stop.
using GwlEnumCallback = int (*)(const char* id, const char* name, const char* configuration, const char* path,
                                void* user);

// Exactly once per command. result is 0 with the reply message, or an error word with a null reply;
// a GWL_CLASS_FINS error comes with the PLC's response as its reply message (command code, end code
// and any data), so that the end code's sub code can be read. The reply message is valid only during
// the call. The return value is not used.
using GwlCommandCallback = int (*)(std::uint16_t connection, std::uint16_t commandCode,
                                   const GwlMessage* reply, GwlResult result, void* user);

// ---- Session ---------------------------------------------------------------------------------

GwlResult gwlStartSession(GwlSession** session);
GwlResult gwlGetVersion(std::uint32_t* version);
// Closes every connection (pending commands complete with GWL_LINK_CANCELLED) and project, releases
// the claims and frees the session.
GwlResult gwlEndSession(GwlSession* session);
// Accepted for compatibility; the transports do not depend on them.
GwlResult gwlSetPlcSeries(GwlSession* session, const char* series);
GwlResult gwlSetNetworks(GwlSession* session, const char* networkNames);
// The folder the library runs from (the executable's folder).
GwlResult gwlGetLibraryFolder(char* folder, std::size_t folderSize);

// ---- Projects and entries --------------------------------------------------------------------

// owner: completions of commands on this project's connections are dropped when it is destroyed
// (may be null); it must live on the session's thread.
GwlResult gwlOpenProject(GwlSession* session, QObject* owner, const char* path, unsigned openMode,
                         std::uint16_t* project);
GwlResult gwlCloseProject(GwlSession* session, std::uint16_t project);

GwlResult gwlGetPlcCount(GwlSession* session, std::uint16_t project, std::uint32_t* count);
GwlResult gwlFindPlc(GwlSession* session, std::uint16_t project, char* id, const char* name,
                     std::size_t idSize);
// Any out buffer may be null.
GwlResult gwlReadPlc(GwlSession* session, std::uint16_t project, const char* id, char* name,
                     std::size_t nameSize, char* configuration, std::size_t configurationSize, char* path,
                     std::size_t pathSize);
// The new entry is claimed by this project handle until it is deleted or the project is closed.
GwlResult gwlAddPlc(GwlSession* session, std::uint16_t project, const char* name, const char* configuration,
                    const char* path, char* id, std::size_t idSize);
// newName and newPath may be null (kept); an empty configuration keeps the entry's configuration.
GwlResult gwlChangePlc(GwlSession* session, std::uint16_t project, const char* id, const char* newName,
                       const char* configuration, const char* newPath);
// Refused for entries claimed by another session or process and for entries with an open connection.
GwlResult gwlDeletePlc(GwlSession* session, std::uint16_t project, const char* name);
GwlResult gwlGetPlcStatus(GwlSession* session, std::uint16_t project, const char* name,
                          std::uint16_t* status);
GwlResult gwlEnumPlcs(GwlSession* session, std::uint16_t project, GwlEnumCallback callback, void* user);

// ---- Configuration strings: "[GROUP]KEY:VALUE;KEY:VALUE;[GROUP]..." ----------------------------
// Group and key names compare without regard to ASCII case; the first match counts.

GwlResult gwlGetConfigValue(const char* configuration, const char* group, const char* key, char* value,
                            std::size_t valueSize);
// Sets the value in place; the text is changed only on success.
GwlResult gwlSetConfigValue(char* configuration, std::size_t configurationSize, const char* group,
                            const char* key, const char* value);

// ---- Connections and commands ----------------------------------------------------------------

GwlResult gwlOpenPlc(GwlSession* session, std::uint16_t project, const char* name, unsigned openMode,
                     std::uint16_t* connection);
// Pending commands complete with GWL_LINK_CANCELLED.
GwlResult gwlClosePlc(GwlSession* session, std::uint16_t connection);

GwlResult gwlNewMessage(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block);
// *message may move.
GwlResult gwlAppendBlock(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block);
GwlResult gwlFreeMessage(GwlMessage* message);

// Queues a command; the message may be freed as soon as this returns. Whenever the session is valid
// and this is its thread, the callback follows exactly once, also when this call itself fails.
GwlResult gwlPlcCommand(GwlSession* session, std::uint16_t connection, std::uint16_t commandCode,
                        const GwlMessage* message, std::uint16_t blockCount, GwlCommandCallback callback,
                        void* user);
