// The text editor: one document window to start with; the program ends when the last one is closed.

#include "applicationwindow.h"

#include <vapplication.h>
#include <vmain.h>

int main(int argc, char** argv)
{
    VApplication a(argc, argv);
    ApplicationWindow* window = new ApplicationWindow;
    window->setCaption("Document 1");
    window->show();
    VObject::connect(&a, SIGNAL(lastWindowClosed()), &a, SLOT(quit()));
    return a.exec();
}
