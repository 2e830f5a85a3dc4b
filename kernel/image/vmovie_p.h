#ifndef VMOVIE_P_H
#define VMOVIE_P_H

// The movie object behind VMovie handles.

#include <vobject.h>
#include <vpixmap.h>
#include <vrect.h>
#include <vsize.h>

class VImageDecoder;

class VMoviePrivate : public VObject {
    V_OBJECT(VMoviePrivate, VObject)
public:
    VMoviePrivate() = default;
    ~VMoviePrivate() override;

    int count = 1;
    // What the movie plays; null for the null movie.
    const void* source = nullptr;
    VPixmap frame;
    // Negative unless the movie is being stepped frame by frame.
    int stepCount = -1;
    // Non-null while frames are being decoded.
    VImageDecoder* decoder = nullptr;

    // Signals
    void sizeChanged(const VSize& size);
    void areaChanged(const VRect& area);
};

#endif
