#include "ui/history/complete_log_model.h"
#include "ui/history/list_view_columns.h"

#include "platform/platform.h"
#include "store/store_state.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <random>

namespace nettal {
namespace {

// Random entries with every kind of text a column can hold: numbers of each digit count,
// fractions, negatives, empty texts (placeholders) and texts whose look belies their width.
QList<HistoryEntry> RandomEntries(std::mt19937_64& random, int count)
{
    const QStringList texts = {QString(),
                               QStringLiteral("1.1.1.1"),
                               QStringLiteral("iiiiiiiiiiiiiiii"),
                               QStringLiteral("WWWWWW"),
                               QStringLiteral("AVAVAVAV"),
                               QStringLiteral("192.168.100.200"),
                               QStringLiteral("31.12.2026"),
                               QStringLiteral("23:59:59"),
                               QStringLiteral("ÄÖÜ ßé")};
    auto number = [&] {
        const int digits = static_cast<int>(random() % 15);
        std::int64_t raw = 0;
        for (int i = 0; i < digits; ++i)
            raw = raw * 10 + static_cast<std::int64_t>(random() % 10);
        // Mostly whole numbers, as a log holds; some with a fraction or a sign.
        if (random() % 3 != 0)
            raw -= raw % Fixed64::Scale;
        if (random() % 17 == 0)
            raw = -raw;
        return Fixed64::fromRaw(raw);
    };
    auto text = [&] { return texts.at(static_cast<qsizetype>(random() % static_cast<std::uint64_t>(texts.size()))); };
    QList<HistoryEntry> entries;
    for (int i = 0; i < count; ++i) {
        HistoryEntry entry{text(), text(), number(), number(), number(), text(), 0};
        if (random() % 5 == 0)
            entry.Record = static_cast<qint32>(random() % 2000000000);
        entries.append(entry);
    }
    return entries;
}

std::vector<int> FittedWidths(QAbstractItemModel& model, const QFont& font, bool includeHeader)
{
    QTreeView view;
    view.setFont(font);
    view.setRootIsDecorated(false);
    view.setModel(&model);
    SetOptimalHeaderWidth(&view, includeHeader);
    std::vector<int> widths;
    for (int column = 0; column < model.columnCount(); ++column)
        widths.push_back(view.header()->sectionSize(column));
    return widths;
}

// The log's own texts fit each column exactly as the texts data() forms, which a proxy
// (not a source of cell texts) hands to the generic fit.
TEST(ColumnFit, LogModelFitsAsTheGenericPath)
{
    std::mt19937_64 random(33);
    const QFont fonts[] = {QFont(), QFont(QStringLiteral("DejaVu Serif"), 13), QFont(QStringLiteral("Monospace"), 8)};
    for (const char* localeName : {"en_US", "de_DE"}) {
        platform().locale = QLocale(QString::fromLatin1(localeName));
        store().Settings.UnitTransferCurrent = static_cast<std::uint8_t>(random() % 4);
        store().Settings.UnitTransferTotal = static_cast<std::uint8_t>(random() % 4);
        // Short lists measure every candidate; a long one passes the cap of measured texts.
        std::vector<int> counts(60, 1);
        counts.insert(counts.end(), 30, 4);
        counts.insert(counts.end(), {40, 6000});
        for (const int count : counts) {
            const QList<HistoryEntry> entries = RandomEntries(random, count);
            const bool includeHeader = count > 40;
            CompleteLogModel model(entries);
            QIdentityProxyModel generic;
            generic.setSourceModel(&model);
            for (const QFont& font : fonts) {
                EXPECT_EQ(FittedWidths(model, font, includeHeader), FittedWidths(generic, font, includeHeader))
                    << localeName << " " << count << " " << font.family().toStdString();
            }
        }
    }
}

} // namespace
} // namespace nettal
