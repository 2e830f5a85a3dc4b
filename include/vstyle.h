#ifndef VSTYLE_H
#define VSTYLE_H

/// VStyle: a look and feel. The application owns one application style; a widget may point to a style of its own.
/// The application calls the polish and unPolish hooks when a style is installed or replaced and when a widget is
/// first shown; here they do nothing, and the styles override the ones they need.

#include <vobject.h>

class VApplication;
class VPalette;
class VWidget;

/// The two families of look that the shaded-frame utilities draw.
enum GUIStyle { WindowsStyle = 1, MotifStyle = 4 };

class VStyle : public VObject {
    V_OBJECT(VStyle, VObject)
public:
    explicit VStyle(GUIStyle style);
    ~VStyle() override;

    GUIStyle guiStyle() const { return m_guiStyle; }

    /// May change colour roles of \a palette, which becomes the application palette.
    virtual void polish(VPalette& palette);
    virtual void polish(VApplication* application);
    virtual void polish(VWidget* widget);
    virtual void unPolish(VApplication* application);
    virtual void unPolish(VWidget* widget);

private:
    GUIStyle m_guiStyle;
};

#endif
