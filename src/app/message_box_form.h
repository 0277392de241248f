#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QMessageBox;

namespace nettal {

// A box's lines split into its text and a form: from the first line holding a tab on, when
// every line there has a label before its tab, each line is a row of label and value.
struct BoxLines {
    QStringList text;
    QList<std::pair<QString, QString>> rows;
};
BoxLines SplitFormRows(const QStringList& lines);

// Shows the rows under the box's text as a form: the labels in one column and the values in
// the next, whatever the labels' lengths in a language, where tab stops would break the columns.
void AddFormRows(QMessageBox* box, const QList<std::pair<QString, QString>>& rows);

} // namespace nettal
