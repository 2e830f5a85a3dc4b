#include <vstyle.h>

VStyle::VStyle(GUIStyle style) : m_guiStyle(style) {}

VStyle::~VStyle() = default;

void VStyle::polish(VPalette&) {}

void VStyle::polish(VApplication*) {}

void VStyle::polish(VWidget*) {}

void VStyle::unPolish(VApplication*) {}

void VStyle::unPolish(VWidget*) {}

V_META_OBJECT(VStyle)
