#include "fw/Interaction.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every suite runs inside one QApplication on the offscreen platform, with the
// interaction service scripted so that no message box or modal loop ever blocks.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    fw::interaction().setScripted(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
