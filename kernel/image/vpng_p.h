#ifndef VPNG_P_H
#define VPNG_P_H

// The PNG writer, which can also put further frames of an animation into one stream, and the PNG format
// type of incremental decoding.

class VImage;
class VImageFormatType;
class VIODevice;

/// A new format type for PNG streams; it registers itself with incremental decoding.
VImageFormatType* velto_new_png_format_type();

class VPNGWriter {
public:
    /// A writer on \a device, which it does not own.
    explicit VPNGWriter(VIODevice* device);
    /// Writes \a image as the next frame, at its offset moved by (\a offsetX, \a offsetY); false when libpng
    /// or the device fails.
    bool write(const VImage& image, int offsetX, int offsetY);
    /// How often the animation repeats (0: for ever; -1, the default: written as no loop at all).
    void setLooping(int count) { m_looping = count; }
    /// Milliseconds until the next frame; -1, the default, writes none.
    void setFrameDelay(int milliseconds) { m_frameDelay = milliseconds; }
    /// What becomes of a frame's area before the next one (0, the default, writes none).
    void setDisposal(int method) { m_disposal = method; }

private:
    VIODevice* m_device;
    int m_frames = 0;
    int m_disposal = 0;
    int m_looping = -1;
    int m_frameDelay = -1;
};

#endif
