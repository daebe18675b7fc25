#include "ui/app/TDMMain.h"
#include "ui/app/TDmApplication.h"

int main(int argc, char** argv)
{
    try {
        TDmApplication app(argc, argv);
        TDMMain window(QCoreApplication::arguments().mid(1));
        window.Start();
        TDmApplication::exec();
    } catch (...) {
        // Whatever leaves the message loop ends the process quietly.
    }
    return 0;
}
