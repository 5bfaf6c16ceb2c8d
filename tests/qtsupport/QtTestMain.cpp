// The test program's main: the widget tests need the application object, and it must be ours
// so that errors leaving an event handler reach the error report.
#include "QtTranslation.h"
#include "VindroskApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The windows are tested off screen, also when the test list is read at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VindroskApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vindrosk"));
    // The windows in the program's default language, with the plural forms of its texts.
    InstallProgramTranslation(application, ProgramLanguage::Norwegian);
    return RUN_ALL_TESTS();
}
