/*
 * Exercises a null VMovie: its state queries, copying and assignment, including to itself, and
 * connecting and disconnecting a viewer whose empty slots serve only as targets.
 */
#include <doctest.h>
#include <vmovie.h>
#include <vobject.h>
#include <vpixmap.h>
#include <vrect.h>
#include <vsize.h>

#include "vtest.h"

namespace {

class Viewer : public VObject {
    V_OBJECT(Viewer, VObject)
public:
    void resized(const VSize&) {}
    void repaint(const VRect&) {}
};

} // namespace

V_META_OBJECT(Viewer, V_SLOT(resized, (const VSize&)), V_SLOT(repaint, (const VRect&)))

TEST_CASE("the null movie shares its handle, plays nothing and takes connections")
{
    vtest::application();
    const VMovie movie;
    CHECK(movie.isNull());
    CHECK_FALSE(movie.isRunning());
    CHECK(movie.framePixmap().isNull());
    VMovie copy = movie;
    VMovie other;
    other = copy;
    other = other;
    // Compares addresses, not contents: after being assigned from a copy and then from itself,
    // other must still refer to the very same pixmap object as movie.
    CHECK(&other.framePixmap() == &movie.framePixmap());

    Viewer viewer;
    copy.connectSizeChanged(&viewer, SLOT(resized(const VSize&)));
    copy.connectAreaChanged(&viewer, SLOT(repaint(const VRect&)));
    copy.disconnectSizeChanged(&viewer);
    copy.disconnectAreaChanged(&viewer, SLOT(repaint(const VRect&)));
}
