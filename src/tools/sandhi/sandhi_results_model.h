#pragma once

// The result list of a Sandhi window as a table model: one row per result, in the order made or
// read. The model holds the results themselves (with their check marks and derivation rows), so
// what the list shows, what the window shows for a chosen row and what Save writes all come from
// this one place.
//
// Columns: the number (" 1", with the check box), the pair, the arrow, the result. The check box
// is Qt::CheckStateRole of column 0; ticking it changes the result's `checked` flag.

#include <QAbstractTableModel>

#include <vector>

#include "engine/sandhi_results.h"

namespace morvena {

class SandhiResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Pair, Arrow, Result, ColumnCount };

    explicit SandhiResultsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The results with their check marks, as the list shows them.
    const std::vector<SandhiResultItem>& results() const { return items_; }
    // The result of `row`; `row` must be a row of the model.
    const SandhiResultItem& at(int row) const { return items_[static_cast<std::size_t>(row)]; }
    // Adds a result as the last row.
    void append(SandhiResultItem item);
    // Replaces every result (a file read into the window).
    void replaceAll(std::vector<SandhiResultItem> items);

signals:
    // A row's check mark was changed through setData (a click on the box, the space key).
    void checkToggled(int row);

private:
    std::vector<SandhiResultItem> items_;
};

} // namespace morvena
