#pragma once

#include <functional>

namespace fw {
class ChildFrame;
}

namespace cam {

// What the cam editor needs of the main frame.
class CamHost
{
public:
    virtual ~CamHost() = default;

    // The cam frame registers itself when it is created.
    virtual void SetCamFrame(fw::ChildFrame* frame) = 0;
    // Marks the project modified.
    virtual void SetModified(bool modified) = 0;

    // Filled in by the host where it wires the cam commands; empty until then.
    // Keeps the frame that View > Cam List shows and hides (the cam frame registers itself).
    std::function<void(fw::ChildFrame* frame)> m_fnSetCamListFrame;
    // Runs the Electronic Cam dialog on the cam document with the profile at the index shown first.
    std::function<void(int firstProfile)> m_fnEditProfiles;
};

// The main frame as the cam windows see it; nullptr without one.
CamHost* FindCamHost();

} // namespace cam
