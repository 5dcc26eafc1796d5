// Tool buttons and the tool group: switching tools on, option and multi-tool menus, and choosing
// buttons by class, index or stored selection.
#include "frame/graphed/edit/gtoolbutton.h"

#include <cstring>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GToolButton, 0)
OX_REGISTER_CLASS(GOptionToolButton, 0)
OX_REGISTER_CLASS(GMultiToolButton, 0)
OX_REGISTER_CLASS(GToolGroup, 0)

namespace {

bool isExactly(const CmObject* object, const char* className)
{
    return object && className && std::strcmp(object->getClassName(), className) == 0;
}

} // namespace

GToolButton::GToolButton() : UControl(URect(0, 0, 30, 30), nullptr, 0, 0, 1) {}

GToolButton::GToolButton(const URect& rect, UBitmap* bitmap, GTool* tool, int32_t style)
    : UControl(rect, nullptr, 0, 0, 1), tool_(FRef<GTool>::adopt(tool)), face_(FRef<UBitmap>::retain(bitmap)),
      style_(style | 0x202)
{
    if (tool_) {
        icon_ = FRef<UBitmap>::retain(tool_->getIcon());
        if (const char* title = tool_->getTitle()) {
            setTooltip(title);
            setName(title);
        }
    }
    getValueObject()->setImmediateNotify(true);
}

GToolButton::GToolButton(const GToolButton& other)
    : UControl(other), tool_(other.tool_), icon_(other.icon_), face_(other.face_), style_(other.style_)
{
}

GToolButton::~GToolButton()
{
    icon_.reset();
    face_.reset();
    tool_.reset();
}

void GToolButton::getButtonRect(UBitmap* bitmap, URect& out)
{
    if (!bitmap) {
        out = URect(0, 0, 30, 30);
        return;
    }
    out = URect(0, 0, bitmap->getWidth() - 1, bitmap->getHeight() / 4);
}

void GToolButton::announceTool()
{
    UView* window = getWindow();
    if (!window || !tool_)
        return;
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage("Set Tool"));
    message->setObject("Tool", tool_.get(), false);
    window->handleMessage(*message);
}

void GToolButton::update(CmObject* sender, int32_t code)
{
    UControl::update(sender, code);
    if (code == 1 && sender == getValueObject() && getValue() != 0) {
        if (getParent() && getParent()->isKindOf<GToolGroup>())
            static_cast<GToolGroup*>(getParent())->buttonSwitchedOn(this);
        announceTool();
    }
}

void GToolButton::attached(UView* parent)
{
    UControl::attached(parent);
    if (getValue() > 0)
        announceTool();
}

bool GToolButton::switchOn()
{
    if (isOn())
        return false;
    getValueObject()->setUserValue(getMax());
    return true;
}

bool GToolButton::onMouseDown(const UPoint&)
{
    switchOn();
    return true;
}

bool GToolButton::draw(const URect&)
{
    UDrawPort port(this);
    const URect r(0, 0, getWidth(), getHeight());
    if (face_ && face_->getHeight() >= 4) {
        // The skin's face strip holds four looks above each other: off, off pressed, on, on pressed.
        const int32_t frameHeight = face_->getHeight() / 4;
        const int32_t top = (isOn() ? 2 : 0) * frameHeight;
        port.drawBitmap(face_.get(), URect(0, top, r.getWidth(), top + r.getHeight()), r, UBitmap::kCopyMode);
    } else {
        port.setBrush(isOn() ? 4 : 1);
        port.fillRect(r);
        port.setPen(0);
        port.frameRect(r);
    }
    if (UBitmap* icon = getShownIcon()) {
        port.drawBitmapAt(icon, UPoint((r.getWidth() - icon->getWidth()) / 2, (r.getHeight() - icon->getHeight()) / 2),
                          UBitmap::kTransparentMode);
    } else if (tool_ && tool_->getTitle()) {
        // Without a skin picture: the first letters of the title.
        const std::string title = tool_->getTitle();
        port.drawText(title.substr(0, 2).c_str(), r, 1, 0);
    }
    return true;
}

GOptionToolButton::GOptionToolButton(const URect& rect, UBitmap* bitmap, GTool* tool) : GToolButton(rect, bitmap, tool, 0) {}

void GOptionToolButton::addOption(const char* name, int32_t tag, UBitmap* bitmap)
{
    options_.push_back(Option{name ? name : "", tag, bitmap});
}

UBitmap* GOptionToolButton::getShownIcon() const
{
    if (current_ >= 0 && current_ < countOptions() && options_[static_cast<size_t>(current_)].bitmap)
        return options_[static_cast<size_t>(current_)].bitmap;
    return icon_.get();
}

void GOptionToolButton::selectOption(int32_t index, bool tellWindow)
{
    if (index < 0 || index >= countOptions())
        return;
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage("ToolConfigure"));
    message->setInt("OptionTag", options_[static_cast<size_t>(index)].tag);
    if (tellWindow)
        if (UView* window = getWindow()) {
            message->setObject("Tool", tool_.get(), false);
            if (window->handleMessage(*message) < 1)
                return;
        }
    if (tool_)
        tool_->handleMessage(*message);
    current_ = index;
    invalidate();
}

bool GOptionToolButton::onMouseDown(const UPoint& where)
{
    if (!isOn()) {
        if (!switchOn())
            return false;
        if (isOn())
            selectOption(current_, true);
        return true;
    }
    if (options_.empty())
        return true;
    if (current_ < 0 || current_ >= countOptions())
        current_ = 0;
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu(nullptr, 128));
    for (const Option& option : options_)
        menu->addItem(option.name.c_str());
    UPoint corner(0, getHeight());
    localToScreen(corner);
    (void)where;
    const int32_t chosen = menu->popup(corner, current_);
    if (chosen >= 0 && chosen != current_)
        selectOption(chosen, true);
    return true;
}

GMultiToolButton::GMultiToolButton(const URect& rect, UBitmap* bitmap, GTool* first) : GToolButton(rect, bitmap, first, 0)
{
    // The button's own reference came with the tool; the list takes one of its own.
    if (first) {
        first->retain();
        tools_.push_back(first);
    }
}

GMultiToolButton::GMultiToolButton(const GMultiToolButton& other) : GToolButton(other), current_(other.current_)
{
    for (GTool* tool : other.tools_) {
        tool->retain();
        tools_.push_back(tool);
    }
}

GMultiToolButton::~GMultiToolButton()
{
    for (GTool* tool : tools_)
        tool->release();
}

void GMultiToolButton::addTool(GTool* tool)
{
    if (tool)
        tools_.push_back(tool);
}

GTool* GMultiToolButton::getToolAt(int32_t index) const
{
    return index < 0 || index >= countTools() ? nullptr : tools_[static_cast<size_t>(index)];
}

void GMultiToolButton::setTool(GTool* tool)
{
    if (!tool || tool == tool_.get())
        return;
    tool_ = FRef<GTool>::retain(tool);
    icon_ = FRef<UBitmap>::retain(tool->getIcon());
    if (const char* title = tool->getTitle()) {
        setName(title);
        setTooltip(title);
    } else {
        setName("Tool");
        setTooltip(nullptr);
    }
    auto at = std::find(tools_.begin(), tools_.end(), tool);
    current_ = at == tools_.end() ? -1 : static_cast<int32_t>(at - tools_.begin());
    invalidate();
}

void GMultiToolButton::switchOffAndOn()
{
    setValue(getMin());
    setValue(getMax());
}

bool GMultiToolButton::selectToolByClass(const char* className)
{
    for (GTool* tool : tools_)
        if (isExactly(tool, className)) {
            setTool(tool);
            switchOffAndOn();
            return true;
        }
    return false;
}

void GMultiToolButton::selectToolAt(int32_t index)
{
    if (GTool* tool = getToolAt(index)) {
        setTool(tool);
        switchOffAndOn();
    }
}

bool GMultiToolButton::onMouseDown(const UPoint&)
{
    if (!isOn())
        return switchOn();
    if (tools_.empty())
        return true;
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu(nullptr, 128));
    for (GTool* tool : tools_)
        menu->addItem(tool->getTitle() ? tool->getTitle() : "");
    UPoint corner(0, getHeight());
    localToScreen(corner);
    const int32_t chosen = menu->popup(corner, current_);
    if (GTool* tool = getToolAt(chosen)) {
        setTool(tool);
        update(getValueObject(), 1);
    }
    return true;
}

GToolGroup::GToolGroup(int32_t left) : UView(URect(left, 0, left, 0), "Tools") {}

UView* GToolGroup::childAt(int32_t index) const
{
    int32_t i = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child), ++i)
        if (i == index)
            return child;
    return nullptr;
}

void GToolGroup::addButton(GToolButton* button)
{
    URect r;
    GToolButton::getButtonRect(button->getFace(), r);
    const int32_t n = getViewCount();
    const int32_t width = r.getWidth();
    r.offset(n * width, 0);
    button->setSize(r, false);
    addView(button);
    const URect& frame = getSize();
    setSize(URect(frame.left, 0, frame.left + r.right, r.bottom), false);
}

bool GToolGroup::addTool(GTool* tool)
{
    addButton(new GToolButton(URect(0, 0, 30, 30), gToolBitmap("bmOnOffButton"), tool, 0));
    return true;
}

GOptionToolButton* GToolGroup::addOptionTool(GTool* tool)
{
    auto* button = new GOptionToolButton(URect(0, 0, 30, 30), gToolBitmap("bmOnOffOptionButton"), tool);
    addButton(button);
    return button;
}

GMultiToolButton* GToolGroup::addMultiTool(GTool* tool)
{
    auto* button = new GMultiToolButton(URect(0, 0, 30, 30), gToolBitmap("bmOnOffOptionButton"), tool);
    addButton(button);
    return button;
}

bool GToolGroup::selectTool(const char* className)
{
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        if (!child->isKindOf<GToolButton>())
            continue;
        if (child->isKindOf<GMultiToolButton>() && static_cast<GMultiToolButton*>(child)->selectToolByClass(className))
            return true;
        auto* button = static_cast<GToolButton*>(child);
        if (isExactly(button->getTool(), className)) {
            button->setValue(button->getMin());
            button->setValue(button->getMax());
            return true;
        }
    }
    return false;
}

bool GToolGroup::hasTool(const char* className) const
{
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        if (child->isKindOf<GMultiToolButton>()) {
            auto* multi = static_cast<GMultiToolButton*>(child);
            for (int32_t i = 0; i < multi->countTools(); ++i)
                if (isExactly(multi->getToolAt(i), className))
                    return true;
        } else if (child->isKindOf<GToolButton>() && isExactly(static_cast<GToolButton*>(child)->getTool(), className)) {
            return true;
        }
    }
    return false;
}

UControl* GToolGroup::getControlAt(int32_t index) const
{
    UView* child = childAt(index);
    return fCast<UControl>(child);
}

bool GToolGroup::selectAt(int32_t index)
{
    UControl* control = getControlAt(index);
    if (!control)
        return false;
    control->setValue(control->getMin());
    control->setValue(control->getMax());
    return true;
}

int32_t GToolGroup::countToolButtons() const
{
    int32_t count = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child))
        count += child->isKindOf<GToolButton>() ? 1 : 0;
    return count;
}

int32_t GToolGroup::getSelectedIndex() const
{
    int32_t index = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        if (!child->isKindOf<GToolButton>())
            continue;
        if (static_cast<GToolButton*>(child)->getValue() != 0)
            return index;
        ++index;
    }
    return -1;
}

UValue* GToolGroup::getValueAt(int32_t index) const
{
    UControl* control = getControlAt(index);
    return control ? control->getValueObject() : nullptr;
}

GTool* GToolGroup::getToolAt(int32_t index) const
{
    UView* child = childAt(index);
    return child && child->isKindOf<GToolButton>() ? static_cast<GToolButton*>(child)->getTool() : nullptr;
}

UBitmap* GToolGroup::getToolIconAt(int32_t index) const
{
    GTool* tool = getToolAt(index);
    return tool ? tool->getIcon() : nullptr;
}

void GToolGroup::getSelection(int32_t& index, int32_t& subIndex) const
{
    index = subIndex = -1;
    int32_t i = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        if (!child->isKindOf<UControl>())
            continue;
        if (static_cast<UControl*>(child)->getValue() != 0) {
            index = i;
            if (child->isKindOf<GOptionToolButton>())
                subIndex = static_cast<GOptionToolButton*>(child)->getCurrentOption();
            else if (child->isKindOf<GMultiToolButton>())
                subIndex = static_cast<GMultiToolButton*>(child)->getCurrentTool();
            return;
        }
        ++i;
    }
}

void GToolGroup::select(int32_t index, int32_t subIndex)
{
    UControl* control = getControlAt(index);
    if (!control)
        return;
    control->getValueObject()->setUserValue(control->getMax());
    if (control->isKindOf<GOptionToolButton>())
        static_cast<GOptionToolButton*>(control)->selectOption(subIndex, true);
    else if (control->isKindOf<GMultiToolButton>())
        static_cast<GMultiToolButton*>(control)->selectToolAt(subIndex);
}

void GToolGroup::buttonSwitchedOn(UControl* button)
{
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (child != button && child->isKindOf<UControl>()) {
            auto* other = static_cast<UControl*>(child);
            if (other->getValue() != other->getMin()) {
                other->setValue(other->getMin());
                other->invalidate();
            }
        }
}

void GToolGroup::attached(UView* parent)
{
    UView::attached(parent);
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (child->isKindOf<UControl>()) {
            auto* control = static_cast<UControl*>(child);
            if (control->getValue() != 0) {
                if (control->getValue() != control->getMax())
                    control->getValueObject()->setUserValue(control->getMax());
                return;
            }
        }
}

int32_t GToolGroup::handleMessage(FMessage& message)
{
    if (!message.isName("Set Tool"))
        return 0;
    if (CmObject* tool = message.getObject("Tool"))
        selectTool(tool->getClassName());
    return 1;
}
