// The edit controller: the window it builds, its units, and the routing of undo, redo, history,
// tool commands, context menus and manipulation announcements; the edit frame.
#include "frame/graphed/edit/geditctrler.h"

#include <algorithm>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/ubaseview.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/skinned/utoolbar.h"
#include "frame/storage/fattributes.h"

OX_UNREGISTERED_CLASS(GEditController)
OX_REGISTER_CLASS(GEditFrame, 0)

namespace {

bool isText(const CmCString& text, const char* expected)
{
    return std::string(text.getText() ? text.getText() : "") == expected;
}

// Whether a command of that category and name is enabled now (its handlers answer above 0).
bool isEnabled(GAction& query, const char* category, const char* name)
{
    query.setCategory(category);
    query.setName(name);
    query.clearAttributes();
    return query.queryState();
}

} // namespace

GEditController::GEditController() = default;

GEditController::~GEditController()
{
    actionProcessor_.reset();
    for (GEditUnitController* unit : units_) {
        unit->setController(nullptr);
        unit->release();
    }
    units_.clear();
}

UDocWindow* GEditController::createWindow(const URect& rect, int32_t style)
{
    URect content(rect), placement(rect);
    URect border;
    if (getFrameBorders(border)) {
        content.left += border.left;
        content.top += border.top;
        content.right -= 2 * border.right;
        content.bottom -= 2 * border.bottom;
        placement.moveTo(UPoint(content.left, content.top));
    }
    content.moveTo(UPoint(0, 0));
    UView* base = createFrame(content);
    URect windowRect(0, 0, base->getWidth(), base->getHeight());
    windowRect.moveTo(UPoint(placement.left, placement.top));
    // The window flags of the base view made by createFrame.
    const int32_t windowFlags = base->isKindOf<UBaseView>() ? 0x31FF : 0;
    CmCString title;
    const bool titled = getTitle(title);
    auto* window = new UDocWindow(windowRect, style | windowFlags, titled ? (title.getText() ? title.getText() : "") : base->getName());
    CmCString baseName;
    if (getBaseViewName(baseName))
        window->setBaseViewName(baseName.getText());
    window->setController(this);
    base->setAttachment(0xF00);
    window->addView(base);
    URect limits(windowRect);
    if (getSizeLimits(limits))
        window->setSizeLimits(limits);
    CmCString key;
    int32_t number = 0;
    if (getSettingsKey(key, number)) {
        // The window keeps its size and place under the key; which of them is its own business.
        window->setBaseViewName(key.getText() ? key.getText() : "");
    }
    return window;
}

UView* GEditController::createFrame(const URect& rect)
{
    CmCString title;
    getTitle(title);
    auto* base = new UBaseView(rect, 0x31FF, title.getText() ? title.getText() : "");
    base->setController(this);
    URect unitRect(0, 0, rect.getWidth(), rect.getHeight());
    if (UView* toolBar = createToolBar()) {
        installToolBar(toolBar, base);
        unitRect.top = toolBar->getSize().bottom;
    }
    if (UView* unitView = createUnitView(unitRect)) {
        unitView->setAttachment(0xF00);
        base->addView(unitView);
    }
    return base;
}

UView* GEditController::createToolBar() { return units_.size() == 1 ? units_.front()->createToolBar() : nullptr; }

UView* GEditController::createUnitView(const URect& rect)
{
    if (units_.size() != 1)
        return nullptr;
    UView* view = units_.front()->createView(rect);
    if (view) {
        view->setAttachment(0xF00);
        units_.front()->setFrame(view);
    }
    return view;
}

bool GEditController::getSizeLimits(URect& r)
{
    int32_t minHeight = 0, minWidth = 0;
    GEditUnitController* active = getActiveUnit();
    if (active && active->getPreferredSize(minHeight, minWidth)) {
        r.top = minHeight;
        r.left = minWidth;
    } else {
        r.top = r.bottom - 150;
        r.left = 300;
    }
    const URect screen = UDesktop::getScreenBounds();
    r.right = screen.getWidth() * 2;
    r.bottom = static_cast<int32_t>(screen.getHeight() * 1.5);
    return true;
}

bool GEditController::getTitle(CmCString& out)
{
    GEditUnitController* active = getActiveUnit();
    return active ? active->getTitle(out) : false;
}

bool GEditController::getSettingsKey(CmCString& name, int32_t& number)
{
    GEditUnitController* active = getActiveUnit();
    return active ? active->getSettingsKey(name, number) : false;
}

void GEditController::updateTitle()
{
    CmCString title;
    if (!getTitle(title))
        return;
    UWindow* window = getWindow();
    const char* text = title.getText() ? title.getText() : "";
    if (window && std::string(window->getName() ? window->getName() : "") != text)
        window->setName(text);
}

bool GEditController::getBaseViewName(CmCString& out)
{
    GEditUnitController* active = getActiveUnit();
    return active ? active->getBaseViewName(out) : false;
}

bool GEditController::addUnit(GEditUnitController* unit)
{
    if (!unit || std::find(units_.begin(), units_.end(), unit) != units_.end())
        return false;
    units_.push_back(unit);
    unit->setController(this);
    return true;
}

bool GEditController::removeUnit(GEditUnitController* unit)
{
    if (!unit)
        return false;
    unit->setController(nullptr);
    auto at = std::find(units_.begin(), units_.end(), unit);
    if (at == units_.end())
        return false;
    const bool wasActive = at == units_.begin();
    units_.erase(at);
    unit->release();
    if (wasActive && !units_.empty())
        units_.front()->updateTitle(true);
    return true;
}

bool GEditController::setActiveUnit(GEditUnitController* unit)
{
    if (!unit || unit == getActiveUnit())
        return false;
    if (GEditUnitController* old = getActiveUnit())
        old->updateTitle(false);
    auto at = std::find(units_.begin(), units_.end(), unit);
    if (at != units_.end()) {
        units_.erase(at);
        units_.insert(units_.begin(), unit);
        unit->updateTitle(true);
    }
    return false;
}

GActionProcessorBase* GEditController::getActionProcessor() const
{
    return actionProcessor_ ? actionProcessor_.get() : GActionProcessorBase::applicationProcessor;
}

void GEditController::setActionProcessor(GActionProcessorBase* processor)
{
    if (processor == actionProcessor_.get())
        return;
    actionProcessor_ = FRef<GActionProcessorBase>::adopt(processor);
}

int32_t GEditController::onActivate(bool active)
{
    if (active)
        if (GActionProcessorBase* processor = getActionProcessor())
            if (processor != GActionProcessorBase::applicationProcessor)
                updateEditMenus(processor);
    for (GEditUnitController* unit : std::vector<GEditUnitController*>(units_))
        unit->onActivate(active);
    return 1;
}

bool GEditController::installToolBar(UView* toolBar, UView* baseView)
{
    if (getWindow())
        for (UView* child = baseView->getFirstView(); child; child = baseView->getNextView(child))
            if (child->isKindOf<UToolBar>()) {
                baseView->removeViewShifting(child, 0, 3);
                child->release();
                break;
            }
    const int32_t height = toolBar->getHeight() > 0 ? toolBar->getHeight() : 30;
    toolBar->setSize(URect(0, 0, baseView->getWidth() - 1, height), false);
    toolBar->setAttachment(0x500);
    baseView->insertViewShifting(toolBar, 0, 3);
    return true;
}

void GEditController::setTool(GTool* tool)
{
    for (GEditUnitController* unit : std::vector<GEditUnitController*>(units_))
        unit->setTool(tool);
    updateToolCursor();
}

bool GEditController::handleToolCommand(GAction* action, bool queryOnly)
{
    GToolGroup* group = getToolGroup();
    if (!group || group->countToolButtons() <= 0)
        return false;
    const int32_t count = group->countToolButtons();
    const int32_t selected = group->getSelectedIndex();
    int32_t target = -1;
    const std::string name = action->getName().getText() ? action->getName().getText() : "";
    if (name == "Next Tool" || name == "Previous Tool") {
        if (queryOnly)
            return true;
        target = name == "Next Tool" ? (selected + 1 >= count ? 0 : selected + 1) : (selected - 1 < 0 ? count - 1 : selected - 1);
    } else if (name.rfind("Tool ", 0) == 0 && name.size() <= 7 && std::stoi("0" + name.substr(5)) >= 1 &&
               std::stoi("0" + name.substr(5)) <= 10 && name.find_first_not_of("0123456789", 5) == std::string::npos) {
        target = std::stoi(name.substr(5)) - 1;
    } else {
        for (int32_t i = 0; i < count && target < 0; ++i)
            if (GTool* tool = group->getToolAt(i); tool && tool->getName() && name == tool->getName())
                target = i;
        if (target < 0)
            return false;
    }
    if (queryOnly)
        return true;
    if (target == selected) {
        UControl* control = group->getControlAt(target);
        if (control && control->isKindOf<GOptionToolButton>() && action->getInt("KeyCommand") > 0) {
            auto* button = static_cast<GOptionToolButton*>(control);
            const int32_t options = button->countOptions();
            if (options > 0)
                button->selectOption((button->getCurrentOption() + 1) % options, true);
            return true;
        }
    }
    group->selectAt(target);
    return true;
}

GEditUnitController* GEditController::getUnit(int32_t index) const
{
    return index < 0 || index >= countUnits() ? nullptr : units_[static_cast<size_t>(index)];
}

UWindow* GEditController::getWindow() const
{
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->findWindowForModel(const_cast<GEditController*>(this)) : nullptr;
}

GToolGroup* GEditController::getToolGroup() const
{
    UWindow* window = getWindow();
    if (!window)
        return nullptr;
    UView* found = window->findView([](UView* view, void*) { return view->isKindOf<GToolGroup>(); }, nullptr);
    return static_cast<GToolGroup*>(found);
}

FDefaults* GEditController::getSettings()
{
    CmCString name;
    int32_t number = 0;
    if (getSettingsKey(name, number))
        if (FDefaultPool* pool = FDefaultPool::get())
            return pool->getSection(name.getText(), number, true);
    GEditUnitController* active = getActiveUnit();
    return active ? active->getSettings() : nullptr;
}

void GEditController::updateToolCursor()
{
    for (GEditUnitController* unit : units_) {
        UView* frame = unit->getFrame();
        GViewer* viewer = frame && frame->isKindOf<GEditFrame>() ? static_cast<GEditFrame*>(frame)->findViewerUnderMouse() : nullptr;
        if (!viewer)
            continue;
        UPoint where;
        viewer->getMousePosition(where);
        if (GTool* tool = viewer->getTool()) {
            if (UController* controller = UController::get())
                controller->setCursor(tool->getCursor(where), viewer);
            if (tool->isKindOf<GSelectTool>())
                static_cast<GSelectTool*>(tool)->setCursorState(0);
        }
        viewer->onMouseMove(where);
        return;
    }
}

void GEditController::addToolCommands(UContextMenu* contextMenu, GToolGroup* group)
{
    if (!contextMenu || !group)
        return;
    for (int32_t i = 0; GTool* tool = group->getToolAt(i); ++i)
        if (!(tool->getFlags() & GTool::kNotInMenu))
            contextMenu->addCommand("Tool", tool->getName(), tool->getTitle(), 0, tool->getIcon());
}

void GEditController::addMenuCommands(UContextMenu* contextMenu, UMenu* menu, bool& needSeparator, UMenu* target)
{
    if (!contextMenu || !menu)
        return;
    FRef<GAction> query = FRef<GAction>::adopt(new GAction);
    std::vector<UMenuItem*> collected, subMenus;
    for (int32_t i = 0; i < menu->countItems(); ++i) {
        UMenuItem* item = menu->getItem(i);
        if (item->getSubMenu()) {
            subMenus.push_back(item);
            continue;
        }
        CmObject* data = item->getReceiver();
        if (!data || !data->isKindOf<GCommand>())
            continue;
        auto* command = static_cast<GCommand*>(data);
        if (isText(command->getCategory(), "File"))
            continue;
        if (isEnabled(*query, command->getCategory().getText(), command->getName().getText()))
            collected.push_back(item);
    }
    if (!collected.empty() && needSeparator) {
        contextMenu->addItem("~-~");
        needSeparator = false;
    }
    if (collected.size() == 1) {
        UMenuItem* item = collected.front();
        const std::string label = std::string(menu->getTitle().getText() ? menu->getTitle().getText() : "") + " - " +
                                  (item->getText().getText() ? item->getText().getText() : "");
        auto* command = static_cast<GCommand*>(item->getReceiver());
        if (target)
            target->addItem(label.c_str(), item->getTag(), command);
        else
            contextMenu->addCommand(command->getCategory().getText(), command->getName().getText(), label.c_str());
    } else if (collected.size() > 1) {
        auto* sub = new UMenu(menu->getTitle().getText());
        for (UMenuItem* item : collected)
            sub->addItem(item->getText().getText(), item->getTag(), item->getReceiver());
        if (target)
            target->addSubMenu(sub);
        else
            contextMenu->addSubMenu(sub);
    }
    for (UMenuItem* item : subMenus) {
        UMenu* subMenu = item->getSubMenu();
        int32_t nested = 0;
        for (int32_t i = 0; i < subMenu->countItems(); ++i)
            nested += subMenu->getItem(i)->getSubMenu() ? 1 : 0;
        UMenu* level = nested >= 2 ? new UMenu(subMenu->getTitle().getText()) : nullptr;
        addMenuCommands(contextMenu, subMenu, needSeparator, level ? level : target);
        if (level) {
            if (level->countItems() == 0)
                level->release();
            else if (target)
                target->addSubMenu(level);
            else
                contextMenu->addSubMenu(level);
        }
    }
}

void GEditController::buildContextMenu(FMessage& message)
{
    auto* contextMenu = static_cast<UContextMenu*>(message.getObject("ContextMenu"));
    if (!contextMenu)
        return;
    bool needSeparator = contextMenu->countItems() > 0;
    UMenuBar* menuBar = nullptr;
    if (UController* controller = UController::get())
        menuBar = controller->getMenuBar();
    if (menuBar) {
        for (int32_t i = 0; i < menuBar->countMenus(); ++i)
            addMenuCommands(contextMenu, menuBar->getMenu(i), needSeparator, nullptr);
        return;
    }
    GCommandManager& manager = GCommandManager::get();
    FRef<GAction> query = FRef<GAction>::adopt(new GAction);
    for (int32_t c = 0; c < manager.countCategories(); ++c) {
        GCommandCategory* category = manager.getCategoryAt(c);
        if (!category || isText(category->getName(), "File"))
            continue;
        std::vector<GCommand*> enabled;
        for (int32_t i = 0; i < category->countCommands(); ++i)
            if (GCommand* command = category->getCommandAt(i))
                if (isEnabled(*query, category->getName().getText(), command->getName().getText()))
                    enabled.push_back(command);
        if (enabled.empty())
            continue;
        if (needSeparator)
            contextMenu->addItem("~-~");
        needSeparator = false;
        const std::string categoryName = category->getName().getText() ? category->getName().getText() : "";
        if (enabled.size() == 1) {
            const std::string label = categoryName + " - " + (enabled.front()->getTitle().getText() ? enabled.front()->getTitle().getText() : "");
            contextMenu->addCommand(categoryName.c_str(), enabled.front()->getName().getText(), label.c_str());
        } else {
            // Without the editing application's item maker the commands stand as plain items.
            auto* sub = new UMenu(categoryName.c_str());
            for (GCommand* command : enabled)
                sub->addItem(command->getTitle().getText() ? command->getTitle().getText() : command->getName().getText(), 0, command);
            contextMenu->addSubMenu(sub);
        }
    }
}

int32_t GEditController::forward(FMessage& message)
{
    const std::vector<GEditUnitController*> units = units_;
    if (units.empty())
        return 0;
    int32_t answer = units.front()->handleMessage(message);
    if (answer == 1 || answer == -1)
        return answer;
    for (size_t i = 1; i < units.size(); ++i) {
        if (answer == 2) {
            units[i]->handleMessage(message);
            continue;
        }
        answer = units[i]->handleMessage(message);
        if (answer == 1 || answer == -1)
            return answer;
    }
    if (answer == 2)
        if (auto* action = static_cast<GAction*>(message.getObject("Action")))
            if (GActionProcessorBase* processor = getActionProcessor()) {
                processor->perform(action);
                return 1;
            }
    return answer;
}

int32_t GEditController::handleWindowMessage(FMessage& message)
{
    if (message.isId(FMessageId::kWindowStyleChanged)) {
        auto* window = static_cast<UWindow*>(message.getObject("Window"));
        auto* oldSize = static_cast<URect*>(message.getObject("OldSize"));
        URect bounds;
        if (window)
            window->getBounds(bounds);
        windowResized(oldSize ? *oldSize : URect(), bounds);
        return 1;
    }
    return handleMessage(message);
}

int32_t GEditController::handleMessage(FMessage& message)
{
    // The window and the base view reach the controller through the same entry.
    if (message.isId(FMessageId::kWindowStyleChanged) && message.getObject("Window"))
        return handleWindowMessage(message);
    if (message.isId(FMessageId::kContextMenuRequest)) {
        buildContextMenu(message);
        if (GEditUnitController* active = getActiveUnit())
            active->handleMessage(message);
        return 1;
    }
    if (message.isId(kActionExecute) || message.isId(kActionQueryState)) {
        const bool query = message.isId(kActionQueryState);
        if (auto* action = static_cast<GAction*>(message.getObject("Action"))) {
            GActionProcessorBase* processor = getActionProcessor();
            if (isText(action->getCategory(), "Edit")) {
                if (isText(action->getName(), "Undo") || isText(action->getName(), "Redo")) {
                    if (!processor || processor->isLocked() || query)
                        return -1;
                    if (isText(action->getName(), "Undo"))
                        processor->undo();
                    else
                        processor->redo();
                    return 1;
                }
                if (isText(action->getName(), "History")) {
                    auto* history = fCast<GActionProcessor>(processor);
                    if (!history)
                        return 0;
                    if (processor->isLocked())
                        return -1;
                    if (query)
                        return processor->getUndoAction() || processor->getRedoAction() ? 1 : 0;
                    history->showHistory();
                    return 1;
                }
            } else if (isText(action->getCategory(), "Tool")) {
                return handleToolCommand(action, query) ? 1 : 0;
            }
        }
        return forward(message);
    }
    if (message.isName("Begin Manipulation") || message.isName("End Manipulation")) {
        setManipulating(message.isName("Begin Manipulation"));
        return 1;
    }
    if (message.isName("Set Tool")) {
        if (auto* tool = static_cast<GTool*>(message.getObject("Tool")))
            setTool(tool);
        return 1;
    }
    if (message.isName("ToolConfigure")) {
        auto* tool = static_cast<GTool*>(message.getObject("Tool"));
        if (tool)
            for (GEditUnitController* unit : std::vector<GEditUnitController*>(units_))
                for (int32_t i = 0; GViewer* viewer = unit->getView(i); ++i)
                    if (GTool* own = viewer->getTool(); own && std::string(own->getClassName()) == tool->getClassName())
                        if (own->handleMessage(message) == 0)
                            viewer->handleMessage(message);
        updateToolCursor();
        return 1;
    }
    if (message.isName("On Activate"))
        return onActivate(message.getInt("State") != 0);
    if (message.isId(FMessageId::kWindowCloseRequest)) {
        for (GEditUnitController* unit : std::vector<GEditUnitController*>(units_))
            if (!unit->canClose())
                return -1;
        return 1;
    }
    if (message.isName("Before Close")) {
        for (GEditUnitController* unit : std::vector<GEditUnitController*>(units_))
            unit->handleMessage(message);
        return 1;
    }
    return forward(message);
}

bool GEditController::store(FAttributes& attributes)
{
    for (GEditUnitController* unit : units_)
        static_cast<void>(attributes.appendObjectState("Controller", *unit));
    return true;
}

bool GEditController::restore(FAttributes& attributes)
{
    for (GEditUnitController* unit : units_)
        if (!attributes.getNextObjectState("Controller", *unit))
            break;
    attributes.rewindList("Controller");
    return true;
}

GEditFrame::GEditFrame(const URect& rect, GEditUnitController* unit) : UView(rect, nullptr), unit_(unit)
{
    if (unit_)
        unit_->setFrame(this);
}

GEditController* GEditFrame::getEditController() const { return unit_ ? unit_->getController() : nullptr; }

bool GEditFrame::onMouseDown(const UPoint& where)
{
    if (unit_)
        unit_->activate();
    return UView::onMouseDown(where);
}

int32_t GEditFrame::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kContextMenuRequest) && unit_)
        unit_->activate();
    return UView::handleMessage(message);
}

GViewer* GEditFrame::findViewerUnderMouse() const
{
    if (!unit_)
        return nullptr;
    for (int32_t i = 0; GViewer* viewer = unit_->getView(i); ++i) {
        URect visible;
        UPoint where;
        viewer->getMousePosition(where);
        if (viewer->getVisibleRect(visible) && visible.pointInside(where))
            return viewer;
    }
    return nullptr;
}
