/*
 * Looks up and selects combo box entries, writes the unit suffix into a transfer label, and fills
 * the lists of transfer and duration units. A unit travels as its position, so 0 means bytes both
 * in the label suffixes and in the transfer list, and the two orders have to stay alike. The
 * public functions check their control with RequireForm inside Guarded before using it.
 */
#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"

#include <QComboBox>
#include <QLabel>

namespace nettal {

namespace {

// Leading and trailing blanks only, as the list lookup compares them.
QString TrimBlanks(const QString& text)
{
    // The range runs from first up to but not including last: " ab " ends with first 1 and last 3,
    // so mid(1, 2) gives "ab". A text of blanks alone moves first up to last and yields an empty
    // string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

std::int16_t ElementIsInComboBox(QComboBox* list, const QString& text)
{
    // Stays -1 when nothing matches or the list is refused for its length. Upper-casing both sides
    // makes the comparison ignore case.
    std::int16_t result = -1;
    Guarded("ElementIsInComboBox", [&] {
        RequireForm(list);
        // This limit keeps each position within std::int16_t, whose largest value is 32767.
        if (list->count() > 32000)
            return;
        const QString sought = TrimBlanks(text).toUpper();
        // No early exit: of several matching entries the last one wins.
        for (int i = 0; i < list->count(); ++i)
            if (TrimBlanks(list->itemText(i)).toUpper() == sought)
                result = static_cast<std::int16_t>(i);
    });
    return result;
}

void SetComboBox(QComboBox* list, std::uint8_t index)
{
    Guarded("SetComboBox", [&] {
        RequireForm(list);
        // A position past the end leaves the present choice alone; with four entries, 0 to 3 are
        // accepted.
        if (index < list->count())
            list->setCurrentIndex(index);
    });
}

void SetLabelUnitTransfer(QLabel* label, const QString& prefix, std::uint8_t unit)
{
    Guarded("SetLabelUnitTransfer", [&] {
        RequireForm(label);
        static const char* const suffixes[] = {
            QT_TRANSLATE_NOOP("MainWindow", "(bytes):"), QT_TRANSLATE_NOOP("MainWindow", "(KBytes):"),
            QT_TRANSLATE_NOOP("MainWindow", "(MBytes):"), QT_TRANSLATE_NOOP("MainWindow", "(GBytes):")};
        // A unit above 3 keeps the old text, but the fields are still named again below.
        if (unit < std::size(suffixes))
            label->setText(prefix + MainText::tr(suffixes[unit]));
        // The value fields are named after this label.
        if (auto* main = qobject_cast<frmMain*>(label->window()))
            main->NameFieldsAfterTheirLabels();
    });
}

void FillTransferUnitComboBox(QComboBox* list)
{
    Guarded("FillTransferUnitComboBox", [&] {
        // Filling discards the earlier choice and ends on entry 0, so a stored unit has to be
        // selected after this call.
        FillChoiceList(RequireForm(list),
                       {OptionsText::tr("Bytes"), OptionsText::tr("Kilo-Bytes"), OptionsText::tr("Mega-Bytes"),
                        OptionsText::tr("Giga-Bytes")},
                       true);
    });
}

void FillDurationUnitComboBox(QComboBox* list)
{
    Guarded("FillDurationUnitComboBox", [&] {
        FillChoiceList(RequireForm(list),
                       {OptionsText::tr("Milli-Seconds"), OptionsText::tr("Seconds"), OptionsText::tr("Minutes"),
                        OptionsText::tr("Hours")},
                       true);
    });
}

} // namespace nettal
