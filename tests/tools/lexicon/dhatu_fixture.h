#pragma once

// The Dhātupāṭha windows on the tables the build ships: the packed files beside the executables
// are unpacked into a folder of the test's own, and a tool context points at them.

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

#include "corpus/ucf_container.h"
#include "support/scripted_prompter.h"
#include "tools/lexicon/dhatu_tools.h"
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

} // namespace morvena::testing
