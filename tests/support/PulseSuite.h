#pragma once

#include "PulseRig.h"

#include <gtest/gtest.h>

#include <QStringList>

// A suite of tests on one private PulseAudio daemon: the suite's SetUpTestSuite calls
// StartRig(sinks), TearDownTestSuite StopRig(). A daemon that does not start fails every test,
// with its reason: the real output path is part of CI.
class PulseSuite : public testing::Test {
protected:
    static void StartRig(const QStringList& sinks) { rig_ = new PulseRig(sinks); }
    static void StopRig()
    {
        delete rig_;
        rig_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(rig_ && rig_->Ready())
            << "PulseAudio: " << (rig_ ? rig_->Error().toStdString() : "");
    }

    static inline PulseRig* rig_ = nullptr;
};
