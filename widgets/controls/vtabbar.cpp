/*
 * Holds the tab bar's shape, repaints when the shape really changes, and publishes Shape as a
 * property with its four values.
 */
#include <vtabbar.h>

VTabBar::VTabBar(VWidget* parent, const char* name) : VWidget(parent, name) {}

VTabBar::~VTabBar() = default;

void VTabBar::setShape(Shape shape)
{
    if (m_shape == shape)
        return;
    m_shape = shape;
    update();
}

// clang-format off
V_META_OBJECT(VTabBar,
    V_PROPERTY(Shape, shape, shape, setShape),
    V_ENUM(Shape, RoundedAbove, RoundedBelow, TriangularAbove, TriangularBelow))
// clang-format on
