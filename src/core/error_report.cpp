/*
 * Raises the program's numbered errors and turns caught exceptions into message boxes. Guarded
 * catches what a procedure throws and calls ReportCurrentException, which sorts the exception by
 * type and hands number, text and procedure name to ShowErrorReport. Reports go to the platform's
 * message boxes; with none installed they are dropped.
 */
#include "core/error_report.h"

#include "core/texts.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"

#include <new>

namespace nettal {

void raiseOverflow() { throw RunTimeError(ErrOverflow, ErrorText::tr("Overflow")); }
void raiseTypeMismatch() { throw RunTimeError(ErrTypeMismatch, ErrorText::tr("Type mismatch")); }
void raiseSubscript() { throw RunTimeError(ErrSubscript, ErrorText::tr("Subscript out of range")); }
void raiseInvalidCall() { throw RunTimeError(ErrInvalidCall, ErrorText::tr("Invalid procedure call or argument")); }
void raiseError(int number, const QString& description) { throw RunTimeError(number, description); }

void ShowErrorReport(int number, const QString& description, const QString& procedure)
{
    MessageBoxes* boxes = platform().messageBoxes;
    if (!boxes)
        return;
    boxes->show({ErrorText::tr("Error %1 (%2)").arg(QString::number(number), description),
                 ErrorText::tr("occured in function \"%1\".").arg(procedure),
                 ErrorText::tr("Please contact the author for support.")},
                MsgButtons::Ok, MsgIcon::Critical);
}

void ReportCurrentException(const char* procedure)
{
    const QString name = QString::fromLatin1(procedure);
    // RunTimeError and bad_alloc derive from std::exception, so their clauses must stand before
    // it, or their own numbers and texts would be lost.
    try {
        // Throws the exception in hand again so that the clauses below can match it; with none in
        // hand this ends the program.
        throw;
    } catch (const RunTimeError& e) {
        ShowErrorReport(e.number(), e.description(), name);
    } catch (const std::bad_alloc&) {
        ShowErrorReport(7, ErrorText::tr("Out of memory"), name);
    } catch (const std::exception& e) {
        ShowErrorReport(51, QString::fromLocal8Bit(e.what()), name);
    } catch (...) {
        ShowErrorReport(51, ErrorText::tr("Internal error"), name);
    }
}

// Shows the message and returns; despite the name, the program runs on.
void FatalError(const QString& where, unsigned char kind)
{
    Guarded("FatalError", [&] {
        QString second;
        switch (kind) {
        case 0: second = ErrorText::tr("Please contact the author for support."); break;
        case 1: second = ErrorText::tr("Internal assertion failure!"); break;
        case 2: second = ErrorText::tr("The function you've requested is not (yet) implemented!"); break;
        default: second = ErrorText::tr("Unhandled error."); break;
        }
        if (MessageBoxes* boxes = platform().messageBoxes)
            boxes->show({ErrorText::tr("Error occured in: %1").arg(where), second}, MsgButtons::Ok, MsgIcon::Critical);
    });
}

} // namespace nettal
