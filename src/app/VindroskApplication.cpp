#include "VindroskApplication.h"

#include "UserMessages.h"

#include <QMetaObject>

VindroskApplication::VindroskApplication(int& argc, char** argv) : QApplication(argc, argv) { }

bool VindroskApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(error);
        return false;
    }
}

QString VindroskApplication::reportText(std::string_view message) {
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (text.size() > MaxReportedMessageLength) {
        qsizetype cut = MaxReportedMessageLength;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text = text.left(cut) + QChar(0x2026);
    }
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text
        + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                         "Press Abort to kill the program.");
}

void VindroskApplication::reportError(const std::exception& error) {
    const UserMessages::Choice choice
        = UserMessages::showErrorReport(applicationName(), reportText(error.what()));
    if (choice == UserMessages::Choice::Abort)
        UserMessages::endProgram(AbortExitStatus);
}

void VindroskApplication::reportLater(std::exception_ptr error) {
    // The call is delivered as an event, so it passes notify() and reaches the report.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [error] { std::rethrow_exception(error); },
        Qt::QueuedConnection);
}
