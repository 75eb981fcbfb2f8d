/*
 * Walks the blocks of a GIF without decoding pixels. GifReader holds the position in the data, and
 * parse() moves it from block to block, carrying the values of a graphic control extension in a
 * pending frame until the image they belong to arrives. Frames completed before the walk ends are
 * kept.
 */
#include "controls/PictureExGif.h"

namespace {

class GifReader
{
public:
    explicit GifReader(const QByteArray& data)
        : m_data(data)
    {}

    // byte() and u16() do no range check of their own, so has() must have covered the bytes they
    // read.
    bool has(qsizetype count) const { return m_pos + count <= m_data.size(); }
    unsigned byte(qsizetype offset) const { return static_cast<unsigned char>(m_data[m_pos + offset]); }
    // Low byte first: the bytes 0x2C 0x01 give 0x012C = 300.
    unsigned u16(qsizetype offset) const { return byte(offset) | byte(offset + 1) << 8; }
    qsizetype pos() const { return m_pos; }
    void skip(qsizetype count) { m_pos += count; }

    // Passes a chain of sub-blocks up to and including its zero terminator.
    bool skipSubBlocks()
    {
        while (has(1)) {
            const unsigned size = byte(0);
            skip(1);
            if (size == 0)
                return true;
            if (!has(size))
                return false;
            skip(size);
        }
        return false;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

unsigned colorTableBytes(unsigned packed)
{
    // The low three bits give the number of entries, at three bytes each: 0x87 gives 3 * (1 << 8)
    // = 768 bytes, and without the top bit there is no table.
    return (packed & 0x80) ? 3u * (1u << ((packed & 0x07) + 1)) : 0u;
}

} // namespace

int GifStructure::frameDelayMs(unsigned delay)
{
    // A delay of 5 gives 50 ms, while 4 gives 100 ms.
    return delay == kNoDelay || delay < 5 ? 100 : int(delay) * 10;
}

GifStructure GifStructure::parse(const QByteArray& data)
{
    GifStructure gif;
    if (data.size() < 13 || !data.startsWith("GIF") || (data.mid(3, 3) != "87a" && data.mid(3, 3) != "89a"))
        return gif;
    gif.isGif = true;
    GifReader reader(data);
    gif.width = int(reader.u16(6));
    gif.height = int(reader.u16(8));
    gif.colorTableSize = colorTableBytes(reader.byte(10));
    reader.skip(13);
    if (!reader.has(gif.colorTableSize))
        return gif;
    reader.skip(gif.colorTableSize);

    Frame pending;
    while (reader.has(1)) {
        const unsigned kind = reader.byte(0);
        if (kind == 0x3B)
            break;
        if (kind == 0x21) {
            if (!reader.has(2))
                break;
            const unsigned label = reader.byte(1);
            if (label == 0xF9 && reader.has(8) && reader.byte(2) >= 4) {
                pending.delay = reader.u16(4);
                // Bits 2 to 4 hold the disposal: 0x09 >> 2 gives 2.
                pending.disposal = (reader.byte(3) >> 2) & 0x07;
            } else if (label == 0x01) {
                pending = Frame(); // plain text is not drawn; its control extension ends with it
            }
            // The fields above were read by offset without moving, so the sub-blocks of every
            // extension are passed here alike.
            reader.skip(2);
            if (!reader.skipSubBlocks())
                break;
            continue;
        }
        if (kind != 0x2C || !reader.has(10))
            break;
        Frame frame = pending;
        frame.left = reader.u16(1);
        frame.top = reader.u16(3);
        frame.width = reader.u16(5);
        frame.height = reader.u16(7);
        const unsigned localTable = colorTableBytes(reader.byte(9));
        reader.skip(10);
        if (!reader.has(localTable + 1))
            break;
        reader.skip(localTable + 1); // the table and the minimum code size
        if (!reader.skipSubBlocks())
            break;
        // Added only after its data was passed whole, so an image cut short is not counted. The
        // reset keeps its delay from reaching the next image.
        gif.frames.push_back(frame);
        pending = Frame();
    }
    return gif;
}
