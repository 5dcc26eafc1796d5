// The form layouter on a 400 by 300 view with the default metrics, equalized widths, and the
// separator's etched lines in both directions.
#include <gtest/gtest.h>

#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uformlayouter.h"
#include "frame/gui/skinned/useparator.h"
#include "skinnedtestsupport.h"

namespace {

class Forms : public SkinnedTest {
protected:
    void SetUp() override
    {
        SkinnedTest::SetUp();
        panel = new UView(URect(0, 0, 400, 300), "panel");
        window->addView(panel);
    }
    static bool same(const URect& a, const URect& b) { return a.isEqual(b); }
    UView* panel = nullptr;
};

} // namespace

TEST_F(Forms, LinesAndAlignments)
{
    UFormLayouter form(panel);
    EXPECT_EQ(form.getX(), 8);
    EXPECT_EQ(form.getY(), 8);
    URect r;
    form.nextRect(50, r);
    EXPECT_TRUE(same(r, URect(8, 8, 58, 28)));
    EXPECT_EQ(form.getX(), 66);
    ASSERT_NE(form.addLabelOfWidth(50, "Label", 0), nullptr);
    EXPECT_EQ(form.getX(), 124);
    form.setAlignment(1);
    form.nextRect(0, r); // back at the line's start: (66 + 0 + 8) afterwards
    form.setAlignment(2);
    UTextButton* ok = form.addButton("OK", 0, 1);
    UTextButton* cancel = form.addButton("Cancel", 0, 2);
    EXPECT_TRUE(same(ok->getSize(), URect(312, 8, 392, 30)));
    EXPECT_TRUE(same(cancel->getSize(), URect(224, 8, 304, 30)));

    std::vector<URect> row(3);
    form.setAlignment(3);
    form.placeRow(80, row);
    EXPECT_EQ(row[0].left, 40);
    EXPECT_EQ(row[1].left, 160);
    EXPECT_EQ(row[2].left, 280);

    const int32_t alignment = form.getAlignment(), x = form.getX();
    form.setAlignment(7);
    EXPECT_EQ(form.getAlignment(), alignment);
    EXPECT_EQ(form.getX(), x);

    form.setAlignment(1);
    form.moveDown(40);
    const int32_t before = form.getY();
    form.moveToBottom(-1);
    EXPECT_EQ(form.getY(), 300 - 8 - form.getLineHeight());
    form.getRemainingRect(r);
    EXPECT_TRUE(same(r, URect(8, before, 392, form.getY() - 8)));
}

TEST_F(Forms, ElementsComeOutOfTheLineAndWidthsEqualize)
{
    UFormLayouter form(panel);
    form.addLabel("Files", 0);
    form.newLine();
    USeparator* separator = form.addSeparator();
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->getSize().getWidth(), 400);
    ASSERT_NE(form.addList(100), nullptr);

    CmLinkedList views; // holds no references: the panel takes the views over
    auto* a = new UView(URect(0, 0, 60, 10), "a");
    auto* b = new UView(URect(0, 20, 90, 30), "b");
    auto* c = new UView(URect(5, 40, 80, 50), "c");
    views.add(a);
    views.add(b);
    views.add(c);
    EXPECT_EQ(equalizeViewWidths(views.createIterator(), panel, 80), 95);
    for (UView* v : {a, b, c})
        EXPECT_EQ(v->getSize().getWidth(), 90);
}

TEST_F(Forms, SeparatorsAreEtchedInTheirDirection)
{
    auto* horizontal = new USeparator(URect(10, 10, 110, 12));
    auto* vertical = new USeparator(URect(200, 10, 202, 110));
    auto* square = new USeparator(URect(300, 10, 310, 20));
    window->addView(horizontal);
    window->addView(vertical);
    window->addView(square);
    settle();
    EXPECT_NE(pixel(50, 10), pixel(50, 11));   // dark top row, light row below
    EXPECT_NE(pixel(200, 50), pixel(201, 50)); // dark left column, light column beside
    EXPECT_EQ(pixel(50, 10), pixel(200, 50));
    EXPECT_EQ(pixel(305, 10), pixel(50, 10)); // a square one is horizontal
    EXPECT_EQ(pixel(305, 11), pixel(50, 11));
    // Turned from wide to tall, the separator repaints as a vertical line.
    horizontal->setSize(URect(10, 30, 12, 130), true);
    settle();
    EXPECT_EQ(pixel(10, 80), pixel(200, 50));
    EXPECT_EQ(pixel(11, 80), pixel(201, 50));
}
