#pragma once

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
};

} // namespace cam
