// SPDX-License-Identifier: GPL-3.0-or-later
// The test program's main: the widget tests need the application object, and it must be ours
// so that errors leaving an event handler reach the error report.
#include "app/QtTranslation.h"
#include "app/VindroskApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The windows are tested off screen, also when the test list is read at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The map picture is also looked for in the data folders: one installed on this machine,
    // or in the user's own folder, must not stand in for the working folder's that the tests
    // write. A test that wants data folders sets them itself.
    const QTemporaryDir noData;
    qputenv("XDG_DATA_HOME", noData.path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", noData.path().toLocal8Bit());
    VindroskApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vindrosk"));
    // The windows in the program's default language, with the plural forms of its texts.
    InstallProgramTranslation(application, ProgramLanguage::Norwegian);
    return RUN_ALL_TESTS();
}
