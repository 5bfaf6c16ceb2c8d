// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Norwegian: the list's context menu (Debian's Nynorsk file says "Angra"
// for Undo), the choice of Bokmål over Nynorsk,
// and the error report's buttons, which keep the names its text gives them.
#include "AppTestSupport.h"

#include "app/QtTranslation.h"

#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

namespace {

// Strips what Qt adds around the words, so "&Undo\tCtrl+Z" becomes "Undo": the shortcut after the
// tab goes, then the mnemonic's ampersand. Separators are left out.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return texts;
}

// Translators act on the whole application, so one left installed would change the texts in later
// tests. TearDown() also runs after a failed ASSERT, which is why the removal is there and not at
// the end of each test.
class QtTranslationTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (translator)
            QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    // Owned by the fixture once a test has stored it here; null in tests that install none or
    // clean up themselves.
    QTranslator* translator = nullptr;
};

TEST_F(QtTranslationTest, ListMenuIsNorwegian) {
    // Installed before the window and its menu exist, so that their texts are looked up in
    // Norwegian.
    translator = InstallQtTranslation(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
    TemporaryWorkingDirectory workingDirectory;
    WriteMapPicture();
    TfrmMain window;
    const std::unique_ptr<QMenu> menu = window.createListMenu();
    const QStringList texts = actionTexts(*menu);
    for (const char* norwegian : {"Angra", "Gjer om", "Klipp ut", "Kopier", "Lim inn", "Slett",
                                  "Merk alt", "Lagre liste som CSV\u2026"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(norwegian)))
            << norwegian << " in " << texts.join(QStringLiteral(", ")).toStdString();
    // contains() compares whole entries, so an English word inside a longer text would not count.
    for (const char* english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english)))
            << english << " in " << texts.join(QStringLiteral(", ")).toStdString();
}

TEST_F(QtTranslationTest, BokmaalIsTakenBeforeNynorsk) {
    // One real translation file serves as the content of every candidate, so only the file name
    // can decide which is taken.
    const QString nynorsk
        = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_nn.qm");
    ASSERT_TRUE(QFile::exists(nynorsk));
    // Shared by all cases: the second finds nn and no and must take no; the third finds all three
    // and must take nb.
    const QTemporaryDir folder;
    const struct {
        const char* name;
        QStringList files; // copies of the Nynorsk file under these names
        QString taken;
    } cases[] = {
        {"OnlyNynorsk", {QStringLiteral("qtbase_nn.qm")}, QStringLiteral("qtbase_nn.qm")},
        {"OlderBokmaalCode", {QStringLiteral("qtbase_no.qm")}, QStringLiteral("qtbase_no.qm")},
        {"BokmaalCode", {QStringLiteral("qtbase_nb.qm")}, QStringLiteral("qtbase_nb.qm")},
    };
    // The cases add files one after another, each one preferred to those before it.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const QString& file : testCase.files)
            ASSERT_TRUE(QFile::copy(nynorsk, folder.filePath(file)));
        QTranslator* taken = InstallQtTranslation(*QCoreApplication::instance(), folder.path());
        ASSERT_NE(taken, nullptr);
        // The copies are identical, so the path is the only thing that tells them apart.
        EXPECT_TRUE(taken->filePath().endsWith(testCase.taken)) << taken->filePath().toStdString();
        QCoreApplication::removeTranslator(taken);
        delete taken;
    }
}

TEST_F(QtTranslationTest, FolderWithoutNorwegianLeavesQtEnglish) {
    const QTemporaryDir folder;
    EXPECT_EQ(InstallQtTranslation(*QCoreApplication::instance(), folder.path()), nullptr);
    // Without a translation, translate() returns its source text unchanged.
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Undo"), QStringLiteral("&Undo"));
}

TEST_F(QtTranslationTest, ErrorReportButtonsKeepTheirNames) {
    translator = InstallQtTranslation(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    QStringList buttons;
    // showErrorReport() does not return until the box is closed, so the zero timer, which fires in
    // the box's event loop, reads the buttons and clicks OK from there.
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(UserMessages::showErrorReport(QStringLiteral("vindrosk"), QStringLiteral("x")),
              UserMessages::Choice::Ignore);
    // Sorted because the order of buttons() is not what is tested.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Abort"), QStringLiteral("OK")}));
}

} // namespace
