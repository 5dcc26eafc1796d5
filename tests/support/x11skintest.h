// The X11 frame fixture with the program's own skin (resources/skin) loaded, for tests of the views
// built from its templates. The default scheme's metrics that the skin changes are put back after
// each test.
#pragma once

#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiwizard.h"
#include "support/x11frametest.h"

namespace xtest {

class X11SkinTest : public X11ShownFrameTest {
protected:
    using X11ShownFrameTest::X11ShownFrameTest;

    void SetUp() override
    {
        X11ShownFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UScheme::getDefaultScheme()->exportMetrics(savedMetrics_, true);
        UIWizard* wizard = UIWizard::getInstance();
        ASSERT_TRUE(wizard->loadDescription(findResourceFile("skin/skin.xml").c_str())) << wizard->getErrorText();
    }

    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        UScheme::getDefaultScheme()->applyDescription(savedMetrics_);
        UScheme::getDefaultScheme()->resetToSystem();
        X11ShownFrameTest::TearDown();
    }

private:
    USchemeDescription savedMetrics_;
};

} // namespace xtest
