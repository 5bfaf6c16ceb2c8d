// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UserMessages.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Shows the modal boxes and ends the program, each through a std::function that can be replaced.
// The replacements live in function-local statics made at first use, so a setter works even while
// other static objects are being initialised. Each show call and endProgram look at their own slot
// first: a filled one takes over completely, an empty one leads to the standard box or exit. A
// replacement holds for the whole process until its setter is called again.
UserMessages::FetchFailureBox& fetchFailureBox() {
    static UserMessages::FetchFailureBox box;
    return box;
}

UserMessages::SaveFailureBox& saveFailureBox() {
    static UserMessages::SaveFailureBox box;
    return box;
}

UserMessages::ErrorReportBox& errorReportBox() {
    static UserMessages::ErrorReportBox box;
    return box;
}

UserMessages::ProgramEnd& programEnd() {
    static UserMessages::ProgramEnd end;
    return end;
}

} // namespace

void UserMessages::showFetchFailure(QWidget* parent, const QString& text) {
    if (fetchFailureBox()) {
        fetchFailureBox()(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void UserMessages::showSaveFailure(QWidget* parent, const QString& text) {
    if (saveFailureBox()) {
        saveFailureBox()(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

UserMessages::Choice UserMessages::showErrorReport(const QString& caption, const QString& text) {
    if (errorReportBox())
        return errorReportBox()(caption, text);
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok | QMessageBox::Abort);
    // The buttons carry the names the report's text gives them, whatever language Qt's own
    // texts are shown in.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Abort)->setText(QStringLiteral("Abort"));
    box.setDefaultButton(QMessageBox::Ok);
    // Abort has Qt's reject role and is the only such button, so closing the box or pressing
    // Escape also counts as Abort.
    return box.exec() == QMessageBox::Abort ? Choice::Abort : Choice::Ignore;
}

// Returns when a replacement does, so code after a call can still run.
void UserMessages::endProgram(int exitStatus) {
    if (programEnd()) {
        programEnd()(exitStatus);
        return;
    }
    // At once: no event loop, no destructors of windows whose handler has just failed.
    std::fflush(nullptr);
    // _Exit runs no atexit handlers and need not flush open streams, hence the fflush before it.
    std::_Exit(exitStatus);
}

void UserMessages::setFetchFailureBox(FetchFailureBox box) {
    fetchFailureBox() = std::move(box);
}

void UserMessages::setSaveFailureBox(SaveFailureBox box) {
    saveFailureBox() = std::move(box);
}

void UserMessages::setErrorReportBox(ErrorReportBox box) {
    errorReportBox() = std::move(box);
}

void UserMessages::setProgramEnd(ProgramEnd end) {
    programEnd() = std::move(end);
}
