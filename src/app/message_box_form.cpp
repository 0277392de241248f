/*
 * Turns tab-separated lines into rows of label and value and builds such rows into an existing
 * QMessageBox. SplitFormRows works on strings alone; AddFormRows takes rows of the kind it returns
 * and swaps the box's text label for a widget that holds the label with a form below it.
 */
#include "app/message_box_form.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace nettal {

// The lines "Delete?", "" and "Name:\tPC" give first = 2, the text "Delete?" and the row ("Name:",
// "PC"). With no tab at all, first reaches the end and no rows result.
BoxLines SplitFormRows(const QStringList& lines)
{
    qsizetype first = 0;
    while (first < lines.size() && !lines.at(first).contains(QLatin1Char('\t')))
        ++first;
    BoxLines split;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QString label = line.left(tab).trimmed();
        if (tab < 0 || label.isEmpty())
            return {lines, {}}; // an indented line: the text stays as it is
        // A run of tabs counts as one separator, so "Size:\t\t12" gives "12"; a line that ends in
        // its tabs gives an empty value.
        qsizetype value = tab;
        while (value < line.size() && line.at(value) == QLatin1Char('\t'))
            ++value;
        split.rows.append({label, line.mid(value)});
    }
    split.text = lines.mid(0, first);
    // The form keeps its own distance from the text above it.
    while (!split.text.isEmpty() && split.text.back().isEmpty())
        split.text.removeLast();
    return split;
}

namespace {

QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

void AddFormRows(QMessageBox* box, const QList<std::pair<QString, QString>>& rows)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // The lookup rests on QMessageBox's grid layout and on the object name of its text label. If
    // either is missing, index is -1 and the box is left untouched.
    const int index = grid && text ? grid->indexOf(text) : -1;
    if (index < 0 || rows.isEmpty())
        return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    // The position must be read while the label is still in the grid: index no longer stands for
    // it after removeWidget.
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The text and the form share the text's cell, so the box's other parts keep their places.
    auto* cell = new QWidget(box);
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    grid->removeWidget(text);
    stack->addWidget(text);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    for (const auto& [label, value] : rows) {
        QLabel* shown = PlainLabel(value, cell);
        QLabel* caption = PlainLabel(label, cell);
        caption->setBuddy(shown);
        // "Name:" is announced as "Name"; the caption on screen keeps its colon.
        shown->setAccessibleName(label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label);
        form->addRow(caption, shown);
    }
    stack->addLayout(form);
    text->setHidden(text->text().isEmpty());
    grid->addWidget(cell, row, column, rowSpan, columnSpan);
}

} // namespace nettal
