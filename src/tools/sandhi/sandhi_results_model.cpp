/*
 * Presents the results to the list as a flat table, one row per item, with the item number derived
 * from the row and not stored. Items come in through append and replaceAll; through setData a view
 * can change nothing but the check mark, which is announced both to views and, by checkToggled, to
 * the window.
 */
#include "tools/sandhi/sandhi_results_model.h"

#include "script/display_codec.h"

namespace morvena {

namespace {

QString shown(const std::string& roman)
{
    return QString::fromStdString(romanToIast(roman));
}

} // namespace

SandhiResultsModel::SandhiResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent would ask for the children of an item; there are none, so the tree view shows a
// flat list.
int SandhiResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int SandhiResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SandhiResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SandhiResultItem& item = at(index.row());
    // flags() makes every cell checkable, so it is the empty QVariant for the other columns that
    // keeps check boxes out of them.
    if (role == Qt::CheckStateRole)
        return index.column() == Number ? QVariant(static_cast<int>(item.checked ? Qt::Checked : Qt::Unchecked)) : QVariant();
    if (role == Qt::ToolTipRole) {
        // A refused pair's result cell tells why, as the result box does.
        const std::string why = index.column() == Result ? refusalReason(item) : std::string();
        return why.empty() ? QVariant() : QVariant(shown(why));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Number:
        return QStringLiteral(" %1").arg(index.row() + 1);
    case Pair:
        return shown(item.pair);
    case Arrow:
        // A record read from a file that told nothing of its pair or result has no arrow either.
        return item.pair.empty() && item.result.empty() && item.detailRows.empty() ? QString() : shown("\x87");
    case Result:
        return shown(item.result);
    default:
        return {};
    }
}

bool SandhiResultsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Number || index.row() >= rowCount())
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    SandhiResultItem& item = items_[static_cast<std::size_t>(index.row())];
    // An unchanged state counts as success but emits nothing, so the window does not take it for
    // an unsaved change.
    if (item.checked == checked)
        return true;
    item.checked = checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit checkToggled(index.row());
    return true;
}

Qt::ItemFlags SandhiResultsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

QVariant SandhiResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number:
        return QStringLiteral("Sl");
    case Pair:
        return QStringLiteral("First Word + Second Word");
    case Arrow:
        return QStringLiteral("=");
    case Result:
        return QStringLiteral("Result");
    default:
        return {};
    }
}

void SandhiResultsModel::append(SandhiResultItem item)
{
    // The old row count is the new item's row: with 3 items the new one gets row 3. Qt must be
    // told before the vector grows.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    items_.push_back(std::move(item));
    endInsertRows();
}

void SandhiResultsModel::replaceAll(std::vector<SandhiResultItem> items)
{
    // Views drop their current item and selection on a reset, so a caller that remembers a row
    // must forget it.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

} // namespace morvena
