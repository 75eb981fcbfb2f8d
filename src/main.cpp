#include "app/KPXApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CKPXApp program;
    if (!program.InitInstance()) {
        program.ExitInstance();
        return 1;
    }
    QApplication::exec();
    return program.ExitInstance();
}
