#include <vimagedecoder.h>
#include <vmovie.h>

#include "vmovie_p.h"

// Movie handles and the shared movie object they count.

VMoviePrivate::~VMoviePrivate() { delete decoder; }

V_META_OBJECT(VMoviePrivate, V_SIGNAL(sizeChanged, (const VSize&)), V_SIGNAL(areaChanged, (const VRect&)))

VMovie::VMovie() : d(new VMoviePrivate) { V_CHECK_PTR(d); }

VMovie::VMovie(const VMovie& movie) : d(movie.d) { ++d->count; }

VMovie& VMovie::operator=(const VMovie& movie)
{
    ++movie.d->count;
    if (--d->count == 0)
        delete d;
    d = movie.d;
    return *this;
}

VMovie::~VMovie()
{
    if (--d->count == 0)
        delete d;
}

bool VMovie::isNull() const { return d->source == nullptr; }

const VPixmap& VMovie::framePixmap() const { return d->frame; }

bool VMovie::isRunning() const { return d->stepCount < 0 && d->decoder != nullptr; }

void VMovie::connectSizeChanged(VObject* receiver, const char* member)
{
    VObject::connect(d, SIGNAL(sizeChanged(const VSize&)), receiver, member);
}

void VMovie::disconnectSizeChanged(VObject* receiver, const char* member)
{
    VObject::disconnect(d, SIGNAL(sizeChanged(const VSize&)), receiver, member);
}

void VMovie::connectAreaChanged(VObject* receiver, const char* member)
{
    VObject::connect(d, SIGNAL(areaChanged(const VRect&)), receiver, member);
}

void VMovie::disconnectAreaChanged(VObject* receiver, const char* member)
{
    VObject::disconnect(d, SIGNAL(areaChanged(const VRect&)), receiver, member);
}
