#pragma once

#include <QByteArray>

#include <vector>

// The block structure of a GIF87a/GIF89a file: logical screen and, for each
// image, its place and the delay and disposal of the graphic control extension
// before it. Reading stops at the trailer or at the first block that is
// unknown or runs past the data.
struct GifStructure
{
    static constexpr unsigned kNoDelay = 0xFFFFFFFF;

    struct Frame
    {
        unsigned width = 0;
        unsigned height = 0;
        unsigned left = 0;
        unsigned top = 0;
        unsigned delay = kNoDelay; // hundredths of a second
        unsigned disposal = 0;
    };

    bool isGif = false;
    int width = 0;
    int height = 0;
    unsigned colorTableSize = 0;
    std::vector<Frame> frames;

    static GifStructure parse(const QByteArray& data);
    // How long a frame stays: its delay, or 100 ms when it has none or one below 5.
    static int frameDelayMs(unsigned delay);
};
