// The text view: "Copy" in its context menu puts exactly its text on the clipboard, and its text
// wraps at line breaks and at its width.
#include <string>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/utextlayout.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"

namespace {

class TextViews : public WindowTest {};

} // namespace

namespace {

TEST_F(TextViews, OfferCopyAndCopyExactlyTheirTextWrappedToTheirWidth)
{
    UTextView view(URect(0, 0, 120, 40), "First line\nsecond line that wraps in a narrow view", 1);
    UContextMenu menu("", &view);
    FMessage request(UContextMenu::kContextMenuRequest);
    request.setObject("ContextMenu", &menu, false);
    EXPECT_EQ(view.handleMessage(request), 2);
    EXPECT_EQ(menu.countItems(), 1);
    UClipboard::putText("before");
    FMessage chosen(1002);
    chosen.setInt("Tag", UTextView::kCopyTag);
    EXPECT_EQ(view.handleMessage(chosen), 1);
    std::string copied;
    ASSERT_TRUE(UClipboard::getText(copied));
    EXPECT_EQ(copied, "First line\nsecond line that wraps in a narrow view");
    const auto lines = UTextLayout::wrap(view.getFont(), view.getName(), 120);
    EXPECT_GT(lines.size(), 2u) << "a line break and the width both break lines";
    for (const std::string& line : lines)
        EXPECT_LE(UOffscreen::getTextWidthForFont(view.getFont(), line.c_str()), 120) << line;
}

} // namespace
