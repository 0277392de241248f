/*
 * Turns failures into message boxes. The raise functions throw a RunTimeError carrying a number
 * and a text, and ReportCurrentException, called from a catch block, finds the type of the
 * exception in flight and hands a number and a text to ShowErrorReport. FatalError builds its own
 * box from a place and a kind.
 */
#include "app/core/error_report.h"

#include "platform/message_boxes.h"
#include "platform/platform.h"

#include <new>

namespace nettal {

void raiseOverflow() { throw RunTimeError(ErrOverflow, QStringLiteral("Overflow")); }
void raiseTypeMismatch() { throw RunTimeError(ErrTypeMismatch, QStringLiteral("Type mismatch")); }
void raiseSubscript() { throw RunTimeError(ErrSubscript, QStringLiteral("Subscript out of range")); }
void raiseInvalidCall() { throw RunTimeError(ErrInvalidCall, QStringLiteral("Invalid procedure call or argument")); }
void raiseError(int number, const QString& description) { throw RunTimeError(number, description); }

void ShowErrorReport(int number, const QString& description, const QString& procedure)
{
    // Without message boxes the report is dropped silently.
    MessageBoxes* boxes = platform().messageBoxes;
    if (!boxes)
        return;
    boxes->show(
        {QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" (") + description + QStringLiteral(")"),
         QStringLiteral("occured in function \"") + procedure + QStringLiteral("\"."),
         QStringLiteral("Please contact the author for support.")},
        MsgButtons::Ok, MsgIcon::Critical);
}

void ReportCurrentException(const char* procedure)
{
    const QString name = QString::fromLatin1(procedure);
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type; with
        // none in flight this would end the process through std::terminate.
        throw;
    } catch (const RunTimeError& e) {
        ShowErrorReport(e.number(), e.description(), name);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it; the box
        // reads "Error 7 (Out of memory)".
        ShowErrorReport(7, QStringLiteral("Out of memory"), name);
    } catch (const std::exception& e) {
        ShowErrorReport(51, QString::fromLocal8Bit(e.what()), name);
    } catch (...) {
        ShowErrorReport(51, QStringLiteral("Internal error"), name);
    }
}

void FatalError(const QString& where, unsigned char kind)
{
    Guarded("FatalError", [&] {
        QString second;
        switch (kind) {
        case 0: second = QStringLiteral("Please contact the author for support."); break;
        case 1: second = QStringLiteral("Internal assertion failure!"); break;
        case 2: second = QStringLiteral("The function you've requested is not (yet) implemented!"); break;
        // Any kind from 3 up, for example 200, ends here.
        default: second = QStringLiteral("Unhandled error."); break;
        }
        if (MessageBoxes* boxes = platform().messageBoxes)
            boxes->show({QStringLiteral("Error occured in: ") + where, second}, MsgButtons::Ok, MsgIcon::Critical);
    });
}

} // namespace nettal
