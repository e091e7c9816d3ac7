// The Sandhi window's result list model: the texts of its cells, and the check box as a role that
// is the result's own check flag.

#include "tools/sandhi/sandhi_results_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace morvena;

namespace {

SandhiResultItem item(const char* pair, const char* result, bool checked = false)
{
    SandhiResultItem i;
    i.pair = pair;
    i.result = result;
    i.checked = checked;
    if (*pair)
        i.detailRows = {std::string("A1\xA0") + pair};
    return i;
}

QString text(const SandhiResultsModel& m, int row, int column)
{
    return m.index(row, column).data().toString();
}

} // namespace

TEST(SandhiResultsModel, CellsShowNumberPairArrowAndResult)
{
    SandhiResultsModel m;
    m.append(item("deva + indra", "devendra"));
    m.append(item("r\xE1ma + x", ""));
    m.append(item("", "")); // a record of a file that names no pair
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 4);

    struct Case {
        int row;
        const char* cells[4];
    };
    const Case cases[] = {
        {0, {" 1", "deva + indra", "→", "devendra"}},
        {1, {" 2", "rāma + x", "→", ""}},
        {2, {" 3", "", "", ""}},
    };
    for (const Case& c : cases)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(text(m, c.row, col), QString::fromUtf8(c.cells[col])) << c.row << "," << col;

    const char* headers[] = {"Sl", "First Word + Second Word", "=", "Result"};
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(m.headerData(col, Qt::Horizontal).toString(), QString::fromUtf8(headers[col]));

    // Only the number column carries a check box; every cell can be chosen, none edited.
    EXPECT_TRUE(m.index(0, 0).data(Qt::CheckStateRole).isValid());
    for (int col = 1; col < 4; ++col)
        EXPECT_FALSE(m.index(0, col).data(Qt::CheckStateRole).isValid()) << col;
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsUserCheckable);
}

TEST(SandhiResultsModel, TheCheckStateRoleIsTheResultsCheckFlag)
{
    SandhiResultsModel m;
    m.replaceAll({item("a + i", "e"), item("deva + indra", "devendra", true), item("go + indra", "gavendra")});
    QSignalSpy toggled(&m, &SandhiResultsModel::checkToggled);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);

    auto state = [&m](int row) { return m.index(row, 0).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(0), Qt::Unchecked);
    EXPECT_EQ(state(1), Qt::Checked); // read from the flag

    struct Step {
        int row;
        int column;
        int role;
        Qt::CheckState value;
        bool accepted;
        std::vector<bool> flags; // every result's check flag afterwards
        int toggles;             // checkToggled signals so far
    };
    const Step steps[] = {
        {0, 0, Qt::CheckStateRole, Qt::Checked, true, {true, true, false}, 1},
        {0, 0, Qt::CheckStateRole, Qt::Checked, true, {true, true, false}, 1}, // no change, no signal
        {1, 0, Qt::CheckStateRole, Qt::Unchecked, true, {true, false, false}, 2},
        {2, 1, Qt::CheckStateRole, Qt::Checked, false, {true, false, false}, 2}, // no box in that column
        {2, 0, Qt::EditRole, Qt::Checked, false, {true, false, false}, 2},       // nothing else is editable
        {2, 0, Qt::CheckStateRole, Qt::Checked, true, {true, false, true}, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "row " << s.row << " column " << s.column);
        EXPECT_EQ(m.setData(m.index(s.row, s.column), s.value, s.role), s.accepted);
        std::vector<bool> flags;
        for (int r = 0; r < m.rowCount(); ++r) {
            flags.push_back(m.results()[static_cast<std::size_t>(r)].checked);
            EXPECT_EQ(state(r), flags.back() ? Qt::Checked : Qt::Unchecked) << r;
        }
        EXPECT_EQ(flags, s.flags);
        EXPECT_EQ(toggled.count(), s.toggles);
        EXPECT_EQ(changed.count(), s.toggles);
    }
    EXPECT_EQ(toggled.last().at(0).toInt(), 2);
}
