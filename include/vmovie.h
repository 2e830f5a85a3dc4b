#ifndef VMOVIE_H
#define VMOVIE_H

/// VMovie: the handle through which a widget shows an animation. Copies share one movie; the last handle
/// deletes it.

#include <vglobal.h>

class VMoviePrivate;
class VObject;
class VPixmap;

class VMovie {
public:
    /// The null movie: it has nothing to play.
    VMovie();
    VMovie(const VMovie& movie);
    VMovie& operator=(const VMovie& movie);
    ~VMovie();

    /// True when the movie has no data to play.
    bool isNull() const;
    /// The frame shown now.
    const VPixmap& framePixmap() const;
    /// True while frames are being decoded and the movie is not being stepped frame by frame.
    bool isRunning() const;

    /// Connects the movie's sizeChanged(const VSize&) signal to \a member of \a receiver.
    void connectSizeChanged(VObject* receiver, const char* member);
    void disconnectSizeChanged(VObject* receiver, const char* member = nullptr);
    /// Connects the movie's areaChanged(const VRect&) signal, emitted when part of the frame changed.
    void connectAreaChanged(VObject* receiver, const char* member);
    void disconnectAreaChanged(VObject* receiver, const char* member = nullptr);

private:
    VMoviePrivate* d;
};

#endif
