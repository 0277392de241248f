#pragma once

// Equal texts of many records as one: the dates, times and addresses of a history repeat
// (a day has one date, a day's times are at most 86,400), so each entry refers to the one
// copy instead of holding its own.

#include <QSet>
#include <QString>

namespace nettal {

class SharedTexts {
public:
    // The copy kept of `text`; `isNew` tells whether it was seen first now.
    QString shared(const QString& text, bool* isNew = nullptr);

private:
    QSet<QString> texts_;
    QString last_; // runs of one text (the records of one day) skip the look-up
};

} // namespace nettal
