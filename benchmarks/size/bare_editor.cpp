// The smallest editor program: an application and one multi-line editor. It is not run; scripts/bench
// measures its stripped size, which shows what linking Velto costs a program that uses only this much.

#include <vapplication.h>
#include <vmultilineedit.h>

int main(int argc, char** argv)
{
    VApplication app(argc, argv);
    VMultiLineEdit editor;
    app.setMainWidget(&editor);
    editor.show();
    return app.exec();
}
