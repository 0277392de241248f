#include "ui/history/mdl_list_view_ex.h"

#include "app/core/error_report.h"

#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace nettal {

namespace {

// A report view is a tree view showing its header.
QTreeView* ReportView(QAbstractItemView* list)
{
    auto* view = qobject_cast<QTreeView*>(list);
    return view && view->header() ? view : nullptr;
}

// The widest text of the column, measured once per distinct text; the item delegate adds
// its focus-frame margin on both sides.
int WidestCellText(const QTreeView& view, int column)
{
    const QAbstractItemModel* model = view.model();
    const QFontMetrics metrics(view.font());
    QHash<QString, int> measured;
    int widest = 0;
    const int rows = model->rowCount(view.rootIndex());
    for (int row = 0; row < rows; ++row) {
        const QString text = model->index(row, column, view.rootIndex()).data().toString();
        auto it = measured.constFind(text);
        if (it == measured.cend())
            it = measured.insert(text, metrics.horizontalAdvance(text));
        widest = std::max(widest, it.value());
    }
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return rows > 0 ? widest + 2 * margin : 0;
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
