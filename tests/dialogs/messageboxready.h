#ifndef MESSAGEBOXREADY_H
#define MESSAGEBOXREADY_H

#include <vmessagebox.h>
#include <vmetaobject.h>

#include "vtest.h"

/// Builds the message box's meta-object, once in a program. Its "icon" property (an Icon) has the name of the
/// widget's (a pixmap), and building it says so; tests build it first, so that the remark does not land in one of
/// them.
inline void messageBoxReady()
{
    vtest::application();
    // Another test may have built it already.
    if (velto_find_meta_object("VMessageBox"))
        return;
    vtest::ExpectWarning clash("VMetaObject::resolveProperty: Attempt to override property type: VPixmap "
                               "VWidget::icon clashes with Icon VMessageBox::icon");
    VMessageBox::staticMetaObject();
}

#endif
