// The colour set controller: building the grids, following the set, writing edits back, selection.
#include "frame/gui/colors/ucolorsetcontroller.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/colors/ucolorcell.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ucolor.h"
#include "frame/values/ustringvalue.h"

OX_REGISTER_CLASS(UColorSetController, 0)

namespace {
constexpr int32_t kScrollFlags = 0x82;
constexpr int32_t kScrollInset = 16;
constexpr int32_t kColorSetControllerMaxPacked = 2147483647;
} // namespace

const char* colorElementClass(UIViewTemplate* element)
{
    if (!element)
        return "";
    const char* name = element->getAttribute("class");
    return name ? name : element->getName();
}

URect colorElementRect(UIViewTemplate* element)
{
    URect rect;
    const char* text = element ? element->getAttribute("rect") : nullptr;
    if (text)
        std::sscanf(text, "%d,%d,%d,%d", &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

UColorSetController::UColorSetController() = default;

UColorSetController::UColorSetController(UColorSet* set) : colorSet_(FRef<UColorSet>::retain(set))
{
    if (colorSet_)
        colorSet_->addDependent(this);
}

UColorSetController::UColorSetController(const UColorSetController& other)
    : FShared(other), USkinDelegate(other), colorSet_(other.colorSet_)
{
    if (colorSet_)
        colorSet_->addDependent(this);
}

UColorSetController::~UColorSetController()
{
    if (colorSet_)
        colorSet_->removeDependent(this);
}

UColorSetController::Geometry UColorSetController::geometry()
{
    const UScheme* scheme = UScheme::getDialogScheme();
    const int32_t margin = scheme ? scheme->getMetric(0) : 8;
    const int32_t field = scheme ? scheme->getMetric(3) : 20;
    return Geometry{margin / 2, margin, field};
}

int32_t UColorSetController::columns(int32_t width, bool withNames) const
{
    const Geometry g = geometry();
    const int32_t step = withNames ? g.gap + kNameWidth + g.margin + kCellSize : kCellSize + g.gap;
    // A grid narrower than one column still shows one.
    return std::max(1, width / step);
}

UColorCell* UColorSetController::getCell(int32_t index) const
{
    return index >= 0 && index < countCells() ? cells_[static_cast<size_t>(index)] : nullptr;
}

UTextEdit* UColorSetController::getNameEdit(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(nameEdits_.size()) ? nameEdits_[static_cast<size_t>(index)] : nullptr;
}

UIntValue* UColorSetController::makeCellValue(int32_t index)
{
    auto* value = new UIntValue(0, kColorSetControllerMaxPacked);
    value->setValue(colorSet_ ? static_cast<int32_t>(colorSet_->getPacked(index)) : 0);
    value->setTarget(this, kColorTag + index);
    return value;
}

UView* UColorSetController::createView(UIViewTemplate* element, void*)
{
    const std::string kind = colorElementClass(element);
    const URect rect = colorElementRect(element);
    if (kind == "ColorSet StdSetupView")
        return createStdView(rect);
    if (kind == "ColorSet EditNamesSetupView")
        return createNamesView(rect);
    if (kind == "UColorCell") {
        // An element name that is no number shows entry 0.
        const int32_t index = std::atoi(element->getName());
        UIntValue* value = makeCellValue(index);
        auto* cell = new UColorCell(rect, value, 6);
        value->release();
        cells_.push_back(cell);
        return cell;
    }
    return nullptr;
}

UView* UColorSetController::createSetupView(const URect& rect)
{
    std::string name = colorSet_ ? colorSet_->getName().getText() : "";
    name += " SetupView";
    UView* view = UIWizard::getInstance()->createView(name.c_str(), this, nullptr);
    if (!view) {
        view = createStdView(rect);
    } else if (layoutFlags_ & (kNamesBuilt | kPlainBuilt)) {
        // The builder's container sits inside the template: its children move up one level.
        if (UView* inner = view->getFirstView()) {
            view->removeView(inner);
            while (UView* child = inner->getFirstView()) {
                inner->removeView(child);
                view->addView(child);
            }
            inner->release();
        }
    }
    if (rect.getHeight() < view->getClientRect().getHeight()) {
        const URect frame = rect;
        view->setSize(URect(0, 0, view->getSize().getWidth(), view->getSize().getHeight()), false);
        view = new UScrollView(frame, kScrollFlags, view, kScrollInset);
    }
    setupView_ = view;
    return view;
}

UView* UColorSetController::createStdView(URect rect)
{
    layoutFlags_ |= kPlainBuilt;
    const Geometry g = geometry();
    const int32_t cols = columns(rect.getWidth(), false);
    auto* container = new UView(rect, nullptr);
    URect cell(0, 0, kCellSize, kCellSize);
    const int32_t count = colorSet_ ? std::min(colorSet_->countColors(), kMaxEntries) : 0;
    for (int32_t i = 0; i < count; ++i) {
        UIntValue* value = makeCellValue(i);
        auto* view = new UColorCell(cell, value, 2);
        value->release();
        cells_.push_back(view);
        container->addView(view);
        cell.offset(kCellSize + g.gap, 0);
        if (i == count - 1)
            rect.bottom = rect.top + view->getSize().bottom + g.margin;
        if ((i % cols) + 1 == cols)
            cell.offset(-cell.left, kCellSize + g.gap);
    }
    container->setSize(rect, true);
    return container;
}

UView* UColorSetController::createNamesView(URect rect)
{
    layoutFlags_ |= kNamesBuilt;
    const Geometry g = geometry();
    const int32_t cols = columns(rect.getWidth(), true);
    auto* container = new UView(rect, nullptr);
    URect cell(0, 0, kCellSize, kCellSize);
    URect name(kCellSize + g.gap, 0, kCellSize + g.gap + kNameWidth, g.fieldHeight);
    const int32_t count = colorSet_ ? std::min(colorSet_->countColors(), kMaxEntries) : 0;
    for (int32_t i = 0; i < count; ++i) {
        UIntValue* value = makeCellValue(i);
        auto* view = new UColorCell(cell, value, 6);
        value->release();
        cells_.push_back(view);
        container->addView(view);
        auto* text = new UStringValue(colorSet_->getColorName(i).getText());
        text->setTarget(this, kNameTag + i);
        auto* edit = new UTextEdit(name, 3, text, nullptr, 0);
        text->release();
        nameEdits_.push_back(edit);
        edit->setAlignment(1);
        container->addView(edit);
        cell.offset(name.right + g.margin - cell.left, 0);
        name.offset(kCellSize + kNameWidth + g.margin + g.gap, 0);
        if (i == count - 1)
            rect.bottom = rect.top + name.bottom + g.margin;
        if ((i % cols) + 1 == cols) {
            cell.offset(-cell.left, g.fieldHeight + g.gap);
            name = URect(kCellSize + g.gap, name.top + g.fieldHeight + g.gap, kCellSize + g.gap + kNameWidth,
                         name.bottom + g.fieldHeight + g.gap);
        }
    }
    container->setSize(rect, true);
    return container;
}

void UColorSetController::addCell(UView* container, bool withNames)
{
    if (!container)
        return;
    const Geometry g = geometry();
    const int32_t cols = columns(container->getWidth(), withNames);
    const int32_t i = countCells();
    const int32_t rowStep = withNames ? g.fieldHeight + g.gap : kCellSize + g.gap;
    const int32_t colStep = withNames ? kCellSize + g.gap + kNameWidth + g.margin : kCellSize + g.gap;
    URect cell(0, 0, kCellSize, kCellSize);
    URect name(kCellSize + g.gap, 0, kCellSize + g.gap + kNameWidth, g.fieldHeight);
    if (i > 0) {
        const URect& last = cells_.back()->getSize();
        if (i % cols == 0)
            cell = URect(0, last.top + rowStep, kCellSize, last.top + rowStep + kCellSize);
        else
            cell = URect(last.left + colStep, last.top, last.left + colStep + kCellSize, last.bottom);
        if (withNames && !nameEdits_.empty()) {
            const URect& lastName = nameEdits_.back()->getSize();
            if (i % cols == 0)
                name = URect(kCellSize + g.gap, lastName.top + rowStep, kCellSize + g.gap + kNameWidth, lastName.bottom + rowStep);
            else
                name = URect(lastName.left + colStep, lastName.top, lastName.right + colStep, lastName.bottom);
        }
    }
    UIntValue* value = makeCellValue(i);
    auto* view = new UColorCell(cell, value, 6);
    value->release();
    container->addView(view);
    cells_.push_back(view);
    if (withNames) {
        auto* text = new UStringValue("");
        text->setTarget(this, kNameTag + i);
        auto* edit = new UTextEdit(name, 3, text, nullptr, 0);
        text->release();
        edit->setAlignment(1);
        container->addView(edit);
        nameEdits_.push_back(edit);
    }
    if (container->getSize().getHeight() < cell.bottom + g.margin) {
        URect grown = container->getSize();
        grown.bottom = grown.top + cell.bottom + g.margin;
        container->setSize(grown, true);
    }
}

int32_t UColorSetController::getSelectedIndex() const
{
    return selectedCell_ ? selectedCell_->getValueObject()->getTag() - kColorTag : -1;
}

bool UColorSetController::selectCell(int32_t index)
{
    UColorCell* cell = getCell(index);
    if (cell == selectedCell_)
        return false;
    if (selectedCell_)
        selectedCell_->setSelected(false);
    selectedCell_ = cell;
    if (cell)
        cell->setSelected(true);
    return true;
}

void UColorSetController::resizeGrid()
{
    UView* parent = setupView_ ? setupView_->getParent() : nullptr;
    if (!parent)
        return;
    auto* scroll = fCast<UScrollView>(setupView_);
    UView* grid = scroll ? scroll->getClient() : setupView_;
    if (!grid)
        return;
    const Geometry g = geometry();
    const int32_t n = countCells(), m = colorSet_->countColors();
    if (m < n) {
        for (int32_t i = n - 1; i >= m; --i) {
            UColorCell* cell = cells_[static_cast<size_t>(i)];
            if (UView* holder = cell->getParent())
                holder->removeView(cell);
            if (cell == selectedCell_)
                selectedCell_ = nullptr;
            cell->release();
            cells_.pop_back();
            if (i < static_cast<int32_t>(nameEdits_.size())) {
                UTextEdit* edit = nameEdits_[static_cast<size_t>(i)];
                if (UView* holder = edit->getParent())
                    holder->removeView(edit);
                edit->release();
                nameEdits_.pop_back();
            }
        }
        const int32_t h = m > 0 ? cells_.back()->getSize().bottom + g.margin : 0;
        if (scroll && scroll->getHeight() < h) {
            if (grid->getSize().getHeight() > h) {
                URect shorter = grid->getSize();
                shorter.bottom = shorter.top + h;
                grid->getParent()->setChildSize(grid, shorter, true);
            }
        } else if (scroll) {
            // Everything fits again: the grid takes the scroll view's place.
            const URect frame = scroll->getSize();
            if (UView* clip = grid->getParent())
                clip->removeView(grid); // its reference comes back to us
            parent->removeView(scroll);
            scroll->release();
            grid->setSize(frame, false);
            parent->addView(grid);
            setupView_ = grid;
        }
        return;
    }
    for (int32_t i = n; i < m; ++i)
        addCell(grid, (layoutFlags_ & kNamesBuilt) != 0);
    if (grid->getSize().getHeight() > setupView_->getSize().getHeight()) {
        if (scroll) {
            grid->getParent()->setChildSize(grid, grid->getSize(), true);
        } else {
            const URect frame = setupView_->getSize();
            parent->removeView(grid);
            grid->setSize(URect(0, 0, grid->getSize().getWidth(), grid->getSize().getHeight()), false);
            auto* wrapped = new UScrollView(frame, kScrollFlags, grid, kScrollInset);
            setupView_ = wrapped;
            parent->addView(wrapped);
        }
    }
}

void UColorSetController::update(CmObject* sender, int32_t code)
{
    if (layoutFlags_ & kOwnEcho) {
        layoutFlags_ &= ~kOwnEcho;
        return;
    }
    if (sender && sender == colorSet_.get()) {
        if ((colorSet_->getState() & UColorSet::kEntriesAdded) && (layoutFlags_ & (kNamesBuilt | kPlainBuilt)))
            resizeGrid();
        for (int32_t i = 0; i < countCells(); ++i)
            cells_[static_cast<size_t>(i)]->setColor(colorSet_->getColor(i));
        for (size_t i = 0; i < nameEdits_.size(); ++i) {
            const CmCString& name = colorSet_->getColorName(static_cast<int32_t>(i));
            CmCString shown;
            nameEdits_[i]->getText(shown);
            if (shown.compare(name) != 0)
                nameEdits_[i]->setText(name.getText());
        }
        return;
    }
    if (UValue* value = fCast<UValue>(sender); value && colorSet_) {
        const int32_t tag = value->getTag();
        layoutFlags_ |= kOwnEcho;
        if (tag >= kColorTag && tag < kColorTag + kMaxEntries) {
            colorSet_->replaceColor(tag - kColorTag, UColor(static_cast<unsigned>(value->getValue()) & 0xFFFFFFu));
        } else if (tag >= kNameTag && tag < kNameTag + kMaxEntries) {
            CmCString text;
            value->getText(text);
            colorSet_->setColorName(tag - kNameTag, text.getText());
        }
        // A change the set did not announce (an index it lacks) leaves no echo to swallow.
        layoutFlags_ &= ~kOwnEcho;
        return;
    }
    FShared::update(sender, code);
}

int32_t UColorSetController::handleMessage(FMessage& message)
{
    if (!message.isName("ColorCell Selected"))
        return FShared::handleMessage(message);
    auto* cell = fCast<UColorCell>(message.getObject("ColorCell"));
    if (selectedCell_)
        selectedCell_->setSelected(false);
    selectedCell_ = cell;
    if (cell)
        cell->setSelected(true);
    if (message.getInt("Select Only") > 0)
        return 1;
    message.setObject("ColorSet", colorSet_.get(), false);
    message.setInt("Index", getSelectedIndex());
    if (cell)
        if (UView* window = cell->getWindow())
            window->handleMessage(message);
    return 1;
}
