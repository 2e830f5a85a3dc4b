#include <vimage.h>
#include <vimagedecoder.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "vimagedecoder_p.h"
#include "vimageformats_p.h"

// The GIF decoder: a state machine fed one byte at a time, so that any division of the input works, which
// reports lines as they are completed.

namespace {

enum State {
    Header,
    LogicalScreen,
    GlobalColorTable,
    LocalColorTable,
    Introducer,
    ImageDescriptor,
    MinCodeSize,
    DataBlockSize,
    DataBlock,
    ExtensionLabel,
    GraphicControl,
    ApplicationExtension,
    LoopBlockSize,
    LoopBlock,
    SkipBlockSize,
    SkipBlock,
    Done,
    Error
};

enum Disposal { NoDisposal = 0, KeepFrame = 1, RestoreBackground = 2, RestorePrevious = 3 };

constexpr int MaxCodes = 4096;
constexpr int StackSize = 8192;
constexpr int MaxMinCodeSize = 12;
// Extension labels and the bits of the descriptors' packed bytes.
constexpr uchar GraphicControlLabel = 0xf9;
constexpr uchar ApplicationLabel = 0xff;
constexpr uchar ColorTableFlag = 0x80;
constexpr uchar InterlaceFlag = 0x40;
constexpr uchar TableSizeBits = 0x07;
constexpr uchar DisposalBits = 0x07;
constexpr int DisposalShift = 2;
constexpr uchar TransparentFlag = 0x01;
// LZW's greatest expansion: a code of n bits gives at most 2^n + 1 pixels, which is most for each bit at the
// largest codes, 12 bits.
constexpr VInt64 MostPixelsPerByte = (MaxCodes + 1) * 8 / 12 + 1;
// The pixels that each byte lets disposals and changes of the transparent index go over again, beyond the
// screen once (the first frame's fill is the screen's own cost): a frame of twenty bytes may change the index
// or restore the previous picture on a screen of half a million pixels, one of a hundred bytes on one of three
// million.
constexpr VInt64 RedrawPerByte = VInt64(1) << 15;

// A colour table of 2, 4, ... 256 entries, by the size bits of a packed byte.
int tableSize(uchar flags) { return 2 << (flags & TableSizeBits); }

int le16(const uchar* p) { return p[0] | p[1] << 8; }

class VGIFFormat : public VImageFormat {
public:
    int decode(VImage& image, VImageConsumer* consumer, const uchar* buffer, int length) override;

private:
    void screenDescriptor(VImage& image);
    bool imageDescriptor(VImage& image, VInt64 bytesLeft);
    bool graphicControl(VImage& image);
    void changeIndex(int from, int to);
    bool applyIndexChanges(VImage& image);
    bool redraw(int width, int height);
    void frameTableReady(VImage& image);
    bool disposePrevious(VImage& image);
    void initLzw();
    bool lzwByte(VImage& image, uchar byte);
    void outputPixel(VImage& image, int pixel);
    void nextLine(VImage& image);
    void startPass(int pass);
    void fillArea(VImage& image, int x0, int y0, int x1, int y1, uchar pixel);
    void drawn(int x0, int y0, int x1, int y1)
    {
        if (x0 > x1 || y0 > y1)
            return;
        if (m_drawnLeft > m_drawnRight) {
            m_drawnLeft = x0, m_drawnTop = y0, m_drawnRight = x1, m_drawnBottom = y1;
            return;
        }
        m_drawnLeft = std::min(m_drawnLeft, x0);
        m_drawnTop = std::min(m_drawnTop, y0);
        m_drawnRight = std::max(m_drawnRight, x1);
        m_drawnBottom = std::max(m_drawnBottom, y1);
    }
    void changed(int x0, int y0, int x1, int y1)
    {
        if (m_consumer && x0 <= x1 && y0 <= y1)
            m_consumer->changed(VRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
    }

    VImageConsumer* m_consumer = nullptr;
    std::unique_ptr<VRgb[]> m_globalTable;
    VImage m_backingStore;
    uchar m_hold[16] = {};
    bool m_gif89 = false;
    int m_count = 0;
    int m_colorCounter = 0;
    int m_expected = 0;
    State m_state = Header;
    int m_globalColors = 0;
    int m_colors = 0;
    int m_minCodeSize = 0;
    bool m_localTable = false;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_left = 0, m_top = 0, m_right = -1, m_bottom = -1;
    int m_disposal = NoDisposal;
    bool m_disposed = true;
    int m_transparent = -1;
    bool m_preserve = false;
    bool m_globalTableFlag = false;
    int m_background = -1;
    int m_pass = 0;
    // LZW
    uint m_accumulator = 0;
    int m_bits = 0;
    int m_codeSize = 0;
    int m_clearCode = 0;
    int m_endCode = 0;
    int m_codeLimit = 0;
    int m_nextCode = 0;
    int m_firstCode = 0;
    int m_oldCode = 0;
    bool m_dataEnded = false;
    ushort m_prefix[MaxCodes] = {};
    ushort m_suffix[MaxCodes] = {};
    ushort m_stack[StackSize] = {};
    int m_stackTop = 0;
    bool m_needFirst = true;
    int m_x = 0;
    int m_y = 0;
    int m_frame = -1;
    // The union of the areas frames and fills have written, where pixels of an index can be.
    int m_drawnLeft = 0, m_drawnTop = 0, m_drawnRight = -1, m_drawnBottom = -1;
    // Changes of the transparent index still to be made to those pixels: what each index becomes.
    uchar m_indexChange[256] = {};
    bool m_indexChanged = false;
    // Bytes taken so far, and pixels that disposals and index changes have gone over: these may cover the
    // screen again and again, so they are held to what the bytes can pay for.
    VInt64 m_taken = 0;
    VInt64 m_redrawn = 0;
    bool m_outside = false;
    bool m_stop = false;
};

int VGIFFormat::decode(VImage& image, VImageConsumer* consumer, const uchar* buffer, int length)
{
    const VInt64 streamLeft = velto_image_stream_left(*this);
    m_consumer = consumer;
    m_stop = false;
    int i = 0;
    for (; i < length && !m_stop; ++i, ++m_taken) {
        const uchar byte = buffer[i];
        switch (m_state) {
        case Header:
            m_hold[m_count++] = byte;
            if (m_count == 6) {
                m_gif89 = !(m_hold[3] == '8' && m_hold[4] == '7');
                m_state = LogicalScreen;
                m_count = 0;
            }
            break;
        case LogicalScreen:
            m_hold[m_count++] = byte;
            if (m_count == 7)
                screenDescriptor(image);
            break;
        case GlobalColorTable:
        case LocalColorTable:
            m_hold[m_count++] = byte;
            if (m_count == 3) {
                const VRgb rgb = 0xff000000u | VRgb(m_hold[0]) << 16 | VRgb(m_hold[1]) << 8 | m_hold[2];
                const int limit = m_state == GlobalColorTable ? m_globalColors : m_colors;
                if (m_state == GlobalColorTable)
                    m_globalTable[m_colorCounter] = rgb;
                else if (m_colorCounter < image.colorCount())
                    image.setColor(m_colorCounter, rgb);
                m_count = 0;
                if (++m_colorCounter == limit) {
                    if (m_state == GlobalColorTable) {
                        m_state = Introducer;
                    } else {
                        frameTableReady(image);
                        m_state = MinCodeSize;
                    }
                }
            }
            break;
        case Introducer:
            if (byte == '!') {
                m_state = ExtensionLabel;
            } else if (byte == ',') {
                m_hold[0] = byte;
                m_count = 1;
                m_state = ImageDescriptor;
            } else if (byte == ';') {
                if (!applyIndexChanges(image)) {
                    m_state = Error;
                    return i;
                }
                if (m_outside)
                    changed(0, 0, m_screenWidth - 1, m_screenHeight - 1);
                if (m_consumer)
                    m_consumer->end();
                m_state = Done;
            } else {
                m_stop = true;
                m_state = Error;
            }
            break;
        case ImageDescriptor:
            m_hold[m_count++] = byte;
            if (m_count == 10 && !imageDescriptor(image, streamLeft < 0 ? -1 : streamLeft - i - 1))
                m_state = Error;
            break;
        case MinCodeSize:
            if (byte > MaxMinCodeSize) {
                m_state = Error;
            } else {
                m_minCodeSize = byte;
                initLzw();
                m_state = DataBlockSize;
            }
            break;
        case DataBlockSize:
            if (byte) {
                m_expected = byte;
                m_count = 0;
                m_state = DataBlock;
            } else {
                if (m_consumer)
                    m_consumer->frameDone();
                m_stop = true;
                m_state = Introducer;
            }
            break;
        case DataBlock:
            if (!lzwByte(image, byte)) {
                m_state = Error;
                break;
            }
            if (++m_count == m_expected)
                m_state = DataBlockSize;
            break;
        case ExtensionLabel:
            m_count = 0;
            m_state = byte == GraphicControlLabel ? GraphicControl
                      : byte == ApplicationLabel  ? ApplicationExtension
                                                  : SkipBlockSize;
            break;
        case GraphicControl:
        case ApplicationExtension: {
            const int keep = m_state == GraphicControl ? 5 : 11;
            if (m_count < keep)
                m_hold[m_count] = byte;
            ++m_count;
            if (m_count == m_hold[0] + 1) {
                if (m_state == GraphicControl) {
                    m_state = graphicControl(image) ? SkipBlockSize : Error;
                } else {
                    m_state =
                        m_count >= 9 && std::memcmp(m_hold + 1, "NETSCAPE", 8) == 0 ? LoopBlockSize : SkipBlockSize;
                }
            }
            break;
        }
        case LoopBlockSize:
        case SkipBlockSize:
            if (byte) {
                m_expected = byte;
                m_count = 0;
                m_state = m_state == LoopBlockSize ? LoopBlock : SkipBlock;
            } else {
                m_state = Introducer;
            }
            break;
        case LoopBlock:
            if (m_count < 3)
                m_hold[m_count] = byte;
            if (++m_count == m_expected) {
                if (m_count >= 3 && m_consumer)
                    m_consumer->setLooping(le16(m_hold + 1));
                m_state = SkipBlockSize;
            }
            break;
        case SkipBlock:
            if (++m_count == m_expected)
                m_state = SkipBlockSize;
            break;
        case Done:
            // The trailer ends the stream: what follows is not ours.
            m_stop = true;
            m_state = Error;
            return i;
        case Error:
            return -1;
        }
    }
    // The picture shows every change made so far when the caller gets it back.
    if (m_state != Error && !applyIndexChanges(image))
        m_state = Error;
    return i;
}

void VGIFFormat::screenDescriptor(VImage&)
{
    m_screenWidth = le16(m_hold);
    m_screenHeight = le16(m_hold + 2);
    const uchar flags = m_hold[4];
    m_globalTableFlag = flags & ColorTableFlag;
    m_globalColors = tableSize(flags);
    m_background = m_globalTableFlag && m_hold[5] ? m_hold[5] : -1;
    m_transparent = -1;
    m_preserve = false;
    m_colors = m_globalColors;
    m_count = 0;
    m_colorCounter = 0;
    if (m_globalTableFlag) {
        m_globalTable.reset(new VRgb[size_t(m_globalColors)]);
        V_CHECK_PTR(m_globalTable.get());
        m_state = GlobalColorTable;
    } else {
        m_state = Introducer;
    }
}

// \a bytesLeft, the bytes after the descriptor (-1 when not known), must be able to fill the screen.
bool VGIFFormat::imageDescriptor(VImage& image, VInt64 bytesLeft)
{
    if (!applyIndexChanges(image))
        return false;
    int left = le16(m_hold + 1);
    int top = le16(m_hold + 3);
    int width = le16(m_hold + 5);
    int height = le16(m_hold + 7);
    const uchar flags = m_hold[9];
    if (m_screenWidth <= 0)
        m_screenWidth = left + width;
    if (m_screenHeight <= 0)
        m_screenHeight = top + height;
    if (image.isNull()) {
        // A screen more than the rest of the data could fill, or too large to hold, cannot be shown.
        // One that costs little is read from any file, a tiny frame on a large screen among them.
        const VInt64 screen = VInt64(m_screenWidth) * m_screenHeight;
        if (bytesLeft >= 0 && !velto_image_costs_little(m_screenWidth, m_screenHeight, 8) &&
            screen > bytesLeft * MostPixelsPerByte)
            return false;
        if (!image.create(m_screenWidth, m_screenHeight, 8, m_globalTableFlag ? m_globalColors : 256))
            return false;
        if (m_consumer)
            m_consumer->setSize(m_screenWidth, m_screenHeight);
    }
    if (!disposePrevious(image))
        return false;
    m_disposed = false;

    // An overhanging frame is moved onto the screen; only one wider than the screen is cut.
    const int sw = image.width();
    const int sh = image.height();
    left = std::min(left, sw - 1);
    top = std::min(top, sh - 1);
    if (left + width > sw) {
        if (sw < width)
            width = sw - left;
        else
            left = sw - width;
    }
    if (top + height > sh) {
        if (sh < height)
            height = sh - top;
        else
            top = sh - height;
    }
    m_left = left;
    m_top = top;
    m_right = left + width - 1;
    m_bottom = top + height - 1;

    m_localTable = flags & ColorTableFlag;
    m_pass = flags & InterlaceFlag ? 1 : 0;
    if (m_localTable) {
        const int local = tableSize(flags);
        if (local > image.colorCount())
            image.setColorCount(local);
        m_colors = local;
    } else {
        m_colors = m_globalColors;
    }

    if (m_frame == -1 && (m_left != 0 || m_top != 0 || m_right != sw - 1 || m_bottom != sh - 1)) {
        // The transparent index is checked against this frame's table only later: one beyond it fills nothing.
        const int transparent = m_transparent < m_colors ? m_transparent : -1;
        const int fill = m_background >= 0 ? m_background : transparent;
        if (fill >= 0) {
            fillArea(image, 0, 0, sw - 1, sh - 1, uchar(fill));
            drawn(0, 0, sw - 1, sh - 1);
            changed(0, 0, sw - 1, sh - 1);
        }
    }
    ++m_frame;
    drawn(m_left, m_top, m_right, m_bottom);

    if (m_disposal == RestorePrevious && m_right >= m_left && m_bottom >= m_top) {
        const int w = m_right - m_left + 1;
        const int h = m_bottom - m_top + 1;
        if (!redraw(w, h))
            return false;
        if (m_backingStore.width() < w || m_backingStore.height() < h) {
            if (!m_backingStore.create(std::max(w, m_backingStore.width()), std::max(h, m_backingStore.height()), 8))
                return false;
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(m_backingStore.scanLine(y), image.scanLine(m_top + y) + m_left, size_t(w));
    }

    m_x = m_left;
    m_y = m_top;
    if (m_pass)
        startPass(1);
    m_needFirst = true;
    m_outside = false;
    m_accumulator = 0;
    m_bits = 0;
    m_stackTop = 0;
    m_count = 0;
    m_colorCounter = 0;
    if (m_localTable) {
        m_state = LocalColorTable;
    } else {
        // Without a global table the image keeps the colours it has.
        if (m_globalTable) {
            const int n = std::min(m_colors, image.colorCount());
            for (int i = 0; i < n; ++i)
                image.setColor(i, m_globalTable[i]);
        }
        frameTableReady(image);
        m_state = MinCodeSize;
    }
    return true;
}

// The transparent index belongs to the frame's own table; one past its end is no transparency.
void VGIFFormat::frameTableReady(VImage& image)
{
    if (m_transparent >= m_colors || m_transparent >= image.colorCount()) {
        m_transparent = -1;
        m_preserve = false;
    }
    image.setAlpha(m_transparent >= 0);
    if (m_transparent >= 0)
        image.setColor(m_transparent, image.color(m_transparent) & 0x00ffffffu);
}

bool VGIFFormat::graphicControl(VImage& image)
{
    if (!disposePrevious(image))
        return false;
    const int got = m_count;
    const uchar packed = got >= 2 ? m_hold[1] : 0;
    m_disposal = (packed >> DisposalShift) & DisposalBits;
    const int delay = got >= 4 ? le16(m_hold + 2) : 0;
    int transparent = (packed & TransparentFlag) && got >= 5 ? m_hold[4] : -1;
    // Pixels turned to the new index must still lie in the table.
    if (transparent >= (image.isNull() ? 256 : image.colorCount()))
        transparent = -1;
    if (transparent >= 0 && m_frame >= 0)
        m_preserve = true;
    if (transparent != m_transparent) {
        if (m_transparent >= 0 && m_transparent < image.colorCount())
            image.setColor(m_transparent, image.color(m_transparent) | 0xff000000u);
        if (m_transparent >= 0 && transparent >= 0 && !image.isNull())
            changeIndex(m_transparent, transparent);
        m_transparent = transparent;
    }
    if (m_consumer)
        m_consumer->setFramePeriod(delay * 10);
    return true;
}

// Pixels of the old transparent index take the new one. Extensions may change it any number of times
// between two frames, after the previous frame's disposal; the pixels change once, when the next frame
// starts, the stream ends or the caller gets the picture back.
void VGIFFormat::changeIndex(int from, int to)
{
    if (!m_indexChanged) {
        for (int i = 0; i < 256; ++i)
            m_indexChange[i] = uchar(i);
        m_indexChanged = true;
    }
    for (uchar& index : m_indexChange)
        if (index == from)
            index = uchar(to);
}

// Only where something was written can an index be: a huge screen costs nothing while frames leave it.
// False when the bytes could not pay for going over that area again.
bool VGIFFormat::applyIndexChanges(VImage& image)
{
    if (!m_indexChanged)
        return true;
    m_indexChanged = false;
    if (image.isNull() || m_drawnLeft > m_drawnRight)
        return true;
    // Every index that changes becomes the transparent index, which itself stays: each is replaced in its
    // own pass, eight pixels at a time and without a branch on them, at the same cost whatever the picture
    // holds.
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Low7 = Ones * 0x7f;
    constexpr size_t Word = sizeof(std::uint64_t);
    const size_t width = size_t(m_drawnRight - m_drawnLeft + 1);
    for (int from = 0; from < 256; ++from) {
        if (m_indexChange[from] == from)
            continue;
        if (!redraw(int(width), m_drawnBottom - m_drawnTop + 1))
            return false;
        const uchar to = m_indexChange[from];
        const std::uint64_t fromBytes = Ones * uchar(from);
        const std::uint64_t toBytes = Ones * to;
        auto replaceWord = [&](uchar* p) {
            std::uint64_t v;
            std::memcpy(&v, p, Word);
            // The top bit of each byte that holds the old index, without carries between bytes.
            const std::uint64_t t = v ^ fromBytes;
            const std::uint64_t mask = (~(((t & Low7) + Low7) | t | Low7) >> 7) * 0xff;
            v = (v & ~mask) | (toBytes & mask);
            std::memcpy(p, &v, Word);
        };
        for (int y = m_drawnTop; y <= m_drawnBottom; ++y) {
            uchar* const p = image.scanLine(y) + m_drawnLeft;
            size_t x = 0;
            for (; x + 4 * Word <= width; x += 4 * Word) {
                replaceWord(p + x);
                replaceWord(p + x + Word);
                replaceWord(p + x + 2 * Word);
                replaceWord(p + x + 3 * Word);
            }
            for (; x + Word <= width; x += Word)
                replaceWord(p + x);
            for (; x < width; ++x)
                if (p[x] == from)
                    p[x] = to;
        }
    }
    return true;
}

bool VGIFFormat::disposePrevious(VImage& image)
{
    if (m_outside)
        changed(0, 0, m_screenWidth - 1, m_screenHeight - 1);
    if (m_disposed)
        return true;
    if (!image.isNull() && m_right >= m_left && m_bottom >= m_top && m_disposal >= RestoreBackground) {
        if (!redraw(m_right - m_left + 1, m_bottom - m_top + 1))
            return false;
        if (m_disposal == RestoreBackground) {
            m_preserve = false;
            const int pixel = m_transparent >= 0  ? m_transparent
                              : m_background >= 0 ? m_background
                                                  : image.scanLine(0)[0];
            fillArea(image, m_left, m_top, m_right, m_bottom, uchar(pixel));
            changed(m_left, m_top, m_right, m_bottom);
        } else if (m_disposal == RestorePrevious && !m_backingStore.isNull()) {
            m_preserve = false;
            const int w = m_right - m_left + 1;
            for (int y = m_top; y <= m_bottom; ++y)
                std::memcpy(image.scanLine(y) + m_left, m_backingStore.scanLine(y - m_top), size_t(w));
            changed(m_left, m_top, m_right, m_bottom);
        }
    }
    m_disposal = NoDisposal;
    m_disposed = true;
    return true;
}

// Counts an area gone over again, each of its rows as some pixels more: false once the bytes taken so far
// cannot pay for it.
bool VGIFFormat::redraw(int width, int height)
{
    constexpr VInt64 PixelsPerRow = 64;
    m_redrawn += (width + PixelsPerRow) * height;
    const VInt64 screen = VInt64(m_screenWidth) * m_screenHeight;
    return m_redrawn <= screen + (m_taken + 1) * RedrawPerByte;
}

void VGIFFormat::fillArea(VImage& image, int x0, int y0, int x1, int y1, uchar pixel)
{
    for (int y = y0; y <= y1; ++y)
        std::memset(image.scanLine(y) + x0, pixel, size_t(x1 - x0 + 1));
}

void VGIFFormat::initLzw()
{
    m_codeSize = m_minCodeSize + 1;
    m_clearCode = 1 << m_minCodeSize;
    m_endCode = m_clearCode + 1;
    m_codeLimit = 2 * m_clearCode;
    m_nextCode = m_clearCode + 2;
    std::memset(m_prefix, 0, sizeof m_prefix);
    std::memset(m_suffix, 0, sizeof m_suffix);
    for (int i = 0; i < m_clearCode && i < MaxCodes; ++i)
        m_suffix[i] = ushort(i);
    m_needFirst = true;
    m_dataEnded = false;
    m_accumulator = 0;
    m_bits = 0;
    m_stackTop = 0;
}

bool VGIFFormat::lzwByte(VImage& image, uchar byte)
{
    if (m_dataEnded)
        return true;
    m_accumulator |= uint(byte) << m_bits;
    m_bits += 8;
    while (m_bits >= m_codeSize) {
        int code = int(m_accumulator & ((1u << m_codeSize) - 1));
        m_accumulator >>= m_codeSize;
        m_bits -= m_codeSize;
        if (code == m_clearCode) {
            if (!m_needFirst) {
                m_codeSize = m_minCodeSize + 1;
                m_codeLimit = 2 * m_clearCode;
                m_nextCode = m_clearCode + 2;
            }
            m_needFirst = true;
        } else if (code == m_endCode) {
            m_dataEnded = true;
            m_accumulator = 0;
            m_bits = 0;
            return true;
        } else if (code >= MaxCodes) {
            return false;
        } else if (m_needFirst) {
            m_firstCode = m_oldCode = code;
            outputPixel(image, code);
            m_needFirst = false;
        } else {
            const int incoming = code;
            if (code >= m_nextCode) {
                m_stack[m_stackTop++] = ushort(m_firstCode);
                code = m_oldCode;
            }
            while (code >= m_clearCode) {
                if (m_stackTop >= StackSize || code == m_prefix[code])
                    return false;
                m_stack[m_stackTop++] = m_suffix[code];
                code = m_prefix[code];
            }
            if (m_stackTop >= StackSize)
                return false;
            m_firstCode = m_suffix[code];
            m_stack[m_stackTop++] = ushort(m_firstCode);
            if (m_nextCode < MaxCodes) {
                m_prefix[m_nextCode] = ushort(m_oldCode);
                m_suffix[m_nextCode] = ushort(m_firstCode);
                ++m_nextCode;
                if (m_nextCode >= m_codeLimit && m_codeLimit < MaxCodes) {
                    ++m_codeSize;
                    m_codeLimit *= 2;
                }
            }
            m_oldCode = incoming;
            while (m_stackTop > 0)
                outputPixel(image, m_stack[--m_stackTop]);
        }
    }
    return true;
}

// Pixels are kept only inside the frame: data that runs on past its last line is dropped.
void VGIFFormat::outputPixel(VImage& image, int pixel)
{
    if (m_y > m_bottom || m_x > m_right) {
        m_outside = true;
        return;
    }
    if (!(m_preserve && pixel == m_transparent))
        image.scanLine(m_y)[m_x] = uchar(pixel);
    if (++m_x > m_right) {
        m_x = m_left;
        nextLine(image);
    }
}

void VGIFFormat::startPass(int pass)
{
    // Each pass starts at its first row; a pass with no row inside the frame is skipped.
    static constexpr int FirstRow[5] = {0, 0, 4, 2, 1};
    for (m_pass = pass; m_pass <= 4; ++m_pass) {
        m_y = m_top + FirstRow[m_pass];
        if (m_y <= m_bottom)
            return;
    }
    m_pass = 4;
}

void VGIFFormat::nextLine(VImage& image)
{
    static constexpr int Step[5] = {1, 8, 8, 4, 2};
    static constexpr int Copies[5] = {0, 7, 3, 1, 0};
    // The coarse passes show each line over the rows still to come, unless the frame lets earlier
    // pixels through its transparent ones.
    const int copies = m_preserve ? 0 : std::min(Copies[m_pass], m_bottom - m_y);
    const int w = m_right - m_left + 1;
    for (int i = 1; i <= copies; ++i)
        std::memcpy(image.scanLine(m_y + i) + m_left, image.scanLine(m_y) + m_left, size_t(w));
    changed(m_left, m_y, m_right, m_y + copies);
    m_y += Step[m_pass];
    if (m_pass >= 1 && m_pass < 4 && m_y > m_bottom)
        startPass(m_pass + 1);
}

} // namespace

VImageFormat* VGIFFormatType::decoderFor(const uchar* buffer, int length)
{
    if (length <= 5 || std::memcmp(buffer, "GIF8", 4) != 0 || (buffer[4] != '7' && buffer[4] != '9') ||
        buffer[5] != 'a')
        return nullptr;
    auto* format = new VGIFFormat;
    V_CHECK_PTR(format);
    return format;
}
