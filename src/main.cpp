#include "app/KPXApp.h"
#include "app/StartupWarmUp.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    // The font configuration and the database are read while the application object is made.
    auto warmUp = CKPXApp::BeginStartupWarmUp();
    QApplication application(argc, argv);
    CKPXApp program;
    program.SetStartupWarmUp(std::move(warmUp));
    return program.Run();
}
