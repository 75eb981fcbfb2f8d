#pragma once

namespace comm {

// The request tag: what a request belongs to. A caller sets the tag in force before it queues; each
// request keeps the tag it was queued with, and the tag of the request in flight selects the dispatcher's
// branch and the time-out.
enum RequestTag : int {
    kIdleTag = 0,              // status polling and the start-up requests
    kParameterTransferTag = 1, // parameter download and project upload
    kProgramTransferTag = 2,   // program download and upload
    kCommandTag = 3,           // a single command (run, servo, home, a program line)
    kTerminalTag = 4,          // the Terminal window's request
    kParameterEditTag = 5,
    kTraceTag = 6,
    kIdentificationTag = 7,
    kTuningTag = 8,
    kUnlockTag = 9, // the writes of register 2004h
    kResetDefaultsTag = 10,
    kJogTag = 11,
    kDriveResetTag = 12,
    kCamTag = 13,
    kAlarmsTag = 14,
    kEncoderTag = 15,
};

// The tags of the transfers between the project and the drive.
constexpr bool IsTransferTag(int tag)
{
    return tag == kParameterTransferTag || tag == kProgramTransferTag || tag == kCamTag;
}

} // namespace comm
