#include "app/KPXApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CKPXApp program;
    return program.Run();
}
