#ifndef WIDGETREADY_H
#define WIDGETREADY_H

// The test program's application object, with the widget meta-object built. Until pixmaps exist, the widget's
// pixmap properties have no members, which its meta-object reports each time it is built (other tests free and
// rebuild the meta-objects), whichever test builds it.

#include "vtest.h"

#include <vapplication.h>
#include <vwidget.h>

#include <cstring>

inline VApplication& widgetsReady()
{
    VApplication& app = vtest::application();
    const VMsgHandler previous = vInstallMessageHandler([](int type, const char* text) {
        if (!text || !std::strstr(text, "Could not resolve property VWidget::"))
            vtest::messageHandler(type, text);
    });
    VWidget::staticMetaObject();
    vInstallMessageHandler(previous);
    return app;
}

#endif
