#include "ui/history/ip_addresses.h"

#include "core/texts.h"

namespace nettal {

namespace {

bool HasFourParts(const QString& text) { return text.count(QLatin1Char('.')) == 3; }

} // namespace

std::int32_t CompareIPAddresses(const QString& a, const QString& b)
{
    // Tested before splitting, so equal texts give 2 even when they are not addresses.
    if (a.trimmed() == b.trimmed())
        return 2;
    const QStringList first = a.split(QLatin1Char('.'));
    const QStringList second = b.split(QLatin1Char('.'));
    if (first.size() != 4 || second.size() != 4)
        return 3;
    for (int i = 0; i < 4; ++i) {
        const QString& x = first.at(i);
        const QString& y = second.at(i);
        // A shorter part counts as the smaller number: "9" comes before "10", which a plain
        // character comparison would reverse.
        if (x.size() != y.size())
            return x.size() < y.size() ? 1 : 0;
        // Same length: by character code.
        const int order = QString::compare(x, y, Qt::CaseSensitive);
        if (order != 0)
            return order < 0 ? 1 : 0;
    }
    return 3;
}

QStringList SortIPAddresses(const QStringList& texts)
{
    QStringList sorted;
    for (const QString& text : texts) {
        if (!HasFourParts(text))
            continue;
        qsizetype at = sorted.size();
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            const std::int32_t order = CompareIPAddresses(text, sorted.at(i));
            // The text goes before the first entry that is larger or equal, so duplicates are kept
            // side by side; with no such entry it goes to the end.
            if (order == 1 || order == 2) {
                at = i;
                break;
            }
        }
        sorted.insert(at, text);
    }
    return sorted;
}

QString IPAddressesText(const QStringList& texts)
{
    if (texts.isEmpty())
        return HistoryText::tr("[no IP addresses recorded]");
    QString text;
    for (const QString& address : texts)
        text += address + QStringLiteral("\r\n");
    return text;
}

} // namespace nettal
