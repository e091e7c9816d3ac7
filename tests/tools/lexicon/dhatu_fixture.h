#pragma once

// The Dhātupāṭha windows on the tables the build ships: the packed files beside the executables
// are unpacked into a folder of the test's own, and a tool context points at them.

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

#include "controls/grid_adapter.h"
#include "corpus/ucf_container.h"
#include "support/scripted_prompter.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_usarga.h"

namespace morvena::testing {

class DhatuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const std::filesystem::path bin = MORVENA_BIN_DIR;
        const std::filesystem::path work = dir_.path().toStdString();
        UcfContainer container;
        ASSERT_TRUE(container.unpackDataFile(bin / "dhatupatha.cse", work / "dhatupatha.tmp")) << container.lastError();
        ASSERT_TRUE(container.unpackDataFile(bin / "upadhatu.cse", work / "upadhatu.tmp")) << container.lastError();
        ctx_ = std::make_unique<DhatuToolContext>();
        ctx_->dhatupathaTmp = work / "dhatupatha.tmp";
        ctx_->upadhatuTmp = work / "upadhatu.tmp";
        ctx_->prompter = &prompter_;
    }

    void TearDown() override
    {
        if (ctx_ && ctx_->existingRootsWindow())
            delete ctx_->existingRootsWindow();
        QTest::qWait(0);
        ctx_.reset();
    }

    // Saves a picture of the window when MORVENA_SHOTS names a folder.
    static void shoot(QWidget* w, const char* name)
    {
        const QByteArray dir = qgetenv("MORVENA_SHOTS");
        if (!dir.isEmpty())
            w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }

    std::filesystem::path work() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    ScriptedPrompter prompter_;
    std::unique_ptr<DhatuToolContext> ctx_;
};

// The Dhātupāṭha window over the fixture's tables, shown at a size where every column has room.
class DhatuWindow : public DhatuFixture {
protected:
    frmDhatu* open()
    {
        auto* w = new frmDhatu(*ctx_);
        w->resize(1400, 800);
        w->show();
        QTest::qWait(20);
        return w;
    }
};

// The centre of a grid cell, in the viewport's coordinates (rows count from 1).
inline QPoint cellCentre(GridAdapter* g, int row, int col)
{
    const QRect r = g->visualRect(g->model()->index(row - 1, col));
    return r.center();
}

// A mouse move over the grid's cells, as the platform delivers it.
inline void moveOver(GridAdapter* g, QPoint viewportPos)
{
    QMouseEvent move(QEvent::MouseMove, viewportPos, g->viewport()->mapToGlobal(viewportPos), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &move);
}

inline QPoint onGrid(GridAdapter* g, QPoint viewportPos)
{
    return g->viewport()->mapTo(g, viewportPos);
}

} // namespace morvena::testing
