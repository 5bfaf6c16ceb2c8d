// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtTranslation.h"

#include <memory>

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Where the build puts the program's .qm files among its resources.
const QString ProgramTranslationFolder = QStringLiteral(":/vindrosk/translations");

} // namespace

QTranslator* InstallQtTranslation(QCoreApplication& application, const QString& folder) {
    // Bokmål first, under its own code and the older "no"; Nynorsk is the nearest written
    // standard after it.
    for (const char* name : {"qtbase_nb", "qtbase_no", "qtbase_nn"}) {
        auto translator = std::make_unique<QTranslator>(&application);
        if (translator->load(QString::fromLatin1(name), folder)
            && QCoreApplication::installTranslator(translator.get()))
            return translator.release();
    }
    return nullptr;
}

QTranslator* InstallProgramTranslation(QCoreApplication& application, ProgramLanguage language) {
    const QString name = language == ProgramLanguage::English ? QStringLiteral("vindrosk_en")
                                                              : QStringLiteral("vindrosk_nb");
    auto translator = std::make_unique<QTranslator>(&application);
    if (translator->load(name, ProgramTranslationFolder)
        && QCoreApplication::installTranslator(translator.get()))
        return translator.release();
    return nullptr;
}
