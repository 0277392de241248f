#include "ui/history/list_view_columns.h"

#include "core/error_report.h"

#include <QSet>
#include <QHeaderView>
#include <QAbstractItemDelegate>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace nettal {

namespace {

// A report view is a tree view showing its header.
QTreeView* ReportView(QAbstractItemView* list)
{
    auto* view = qobject_cast<QTreeView*>(list);
    return view && view->header() ? view : nullptr;
}

// What the item delegate adds around a cell's text (margins, focus frame), from the first cell.
int DelegatePadding(const QTreeView& view, int column, const QFontMetrics& metrics)
{
    const QModelIndex index = view.model()->index(0, column, view.rootIndex());
    QAbstractItemDelegate* delegate = view.itemDelegateForIndex(index);
    if (!delegate)
        return 0;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = metrics;
    const int padding = delegate->sizeHint(option, index).width() - metrics.horizontalAdvance(index.data().toString());
    return std::max(padding, 0);
}

// The widest text of the column plus the item delegate's focus-frame margin on both sides.
// Measuring every text of a long list is slow, so each is first estimated from the widths
// of its characters; only the texts that may be the widest are then measured exactly.
// A model that is a CellTextSource hands its texts out without a QVariant or a new string.
int WidestCellText(const QTreeView& view, int column)
{
    const QAbstractItemModel* model = view.model();
    const auto* source = dynamic_cast<const CellTextSource*>(model);
    const QFontMetrics metrics(view.font());
    const int rows = model->rowCount(view.rootIndex());
    if (rows <= 0)
        return 0;
    std::array<int, 256> latin1;
    latin1.fill(-1);
    int widestChar = 0;
    auto advance = [&](char16_t c) {
        int w;
        if (c < latin1.size()) {
            int& known = latin1[c];
            if (known < 0)
                known = metrics.horizontalAdvance(QChar(c));
            w = known;
        } else {
            w = metrics.horizontalAdvance(QChar(c));
        }
        widestChar = std::max(widestChar, w);
        return w;
    };
    char buffer[CellTextSource::BufferSize];
    QString formed;
    const QString* text = nullptr;
    // The cell's text is either Latin-1 in buffer (its length returned) or at text (-1).
    auto cell = [&](int row) -> qsizetype {
        if (source)
            return source->cellText(row, column, buffer, text);
        formed = model->index(row, column, view.rootIndex()).data().toString();
        text = &formed;
        return -1;
    };
    auto estimate = [&](qsizetype length) {
        int width = 0;
        if (length >= 0) {
            for (qsizetype i = 0; i < length; ++i)
                width += advance(static_cast<unsigned char>(buffer[i]));
        } else {
            for (const QChar c : *text)
                width += advance(c.unicode());
        }
        return width;
    };
    std::vector<int> estimates(static_cast<size_t>(rows));
    int widestEstimate = 0;
    for (int row = 0; row < rows; ++row) {
        estimates[static_cast<size_t>(row)] = estimate(cell(row));
        widestEstimate = std::max(widestEstimate, estimates[static_cast<size_t>(row)]);
    }
    // Kerning and shaping move a text's width by a little; a generous allowance keeps every
    // candidate for the widest.
    const int allowance = 2 * widestChar + widestEstimate / 20;
    constexpr qsizetype MeasuredCap = 4096;
    QSet<QString> measured;
    QString lastMeasured;
    int widest = 0;
    for (int row = 0; row < rows && measured.size() < MeasuredCap; ++row) {
        if (estimates[static_cast<size_t>(row)] + allowance < widestEstimate)
            continue;
        const qsizetype length = cell(row);
        // Runs of one shared text (the records of one day) skip the look-up.
        if (length < 0 && !text->isEmpty() && text->constData() == lastMeasured.constData())
            continue;
        const QString candidate = length >= 0 ? QString::fromLatin1(buffer, length) : *text;
        lastMeasured = candidate;
        if (!measured.contains(candidate)) {
            measured.insert(candidate);
            widest = std::max(widest, metrics.horizontalAdvance(candidate));
        }
    }
    // Past the cap of measured texts the estimate stands in for those left unmeasured.
    const int width = measured.size() >= MeasuredCap ? std::max(widest, widestEstimate) : widest;
    // Painting lays text out with fractional advances; two pixels keep it from being elided.
    return width + DelegatePadding(view, column, metrics) + 2;
}

} // namespace

void SetSortHeader(QAbstractItemView* list, bool sortable)
{
    Guarded("SetSortHeader", [&] {
        if (QTreeView* view = ReportView(list))
            view->header()->setSectionsClickable(sortable);
    });
}

void SetOptimalHeaderWidth(QAbstractItemView* list, bool includeHeader)
{
    Guarded("SetOptimalHeaderWidth", [&] {
        QTreeView* view = ReportView(list);
        if (!view || !view->model())
            return;
        // A list not shown yet gets its style's font now, so the widths fit the painted text.
        view->ensurePolished();
        QHeaderView* header = view->header();
        for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column) {
            int width = WidestCellText(*view, column);
            if (includeHeader)
                width = std::max(width, header->sectionSizeHint(column));
            // The first column of a tree also holds the indentation of its items.
            if (column == 0 && view->rootIsDecorated())
                width += view->indentation();
            header->resizeSection(column, std::max(width, header->minimumSectionSize()));
        }
    });
}

} // namespace nettal
