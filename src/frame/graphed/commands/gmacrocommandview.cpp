// The macro editor: the macros and steps lists, renaming a macro in place, and the buttons that
// create and delete macros and add and remove steps.
#include "frame/graphed/commands/gmacrocommandview.h"

#include <string>

#include "collect/cmbitset.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/ustringvalue.h"

OX_REGISTER_CLASS(GMacroCommandView, 0)
OX_REGISTER_CLASS(GMacroCommandListDef, 0)
OX_UNREGISTERED_CLASS(UMacroCommandsDef)

namespace {
UTranslatableString gMacros("Macros");
UTranslatableString gMacroCommandViewCommands("Commands");
UTranslatableString gNewMacro("New Macro");
UTranslatableString gDeleteMacro("Delete Macro");
UTranslatableString gAddCommand("Add Command");
UTranslatableString gRemoveCommand("Remove Command");

constexpr int32_t kListFlags = 0x701a;
constexpr int32_t kEditFont = 9;
constexpr int32_t kEditColor = 24;

const char* macroCommandViewTranslated(const char* text) { return UTranslator::get().translate(text ? text : ""); }

void drawLeft(UDrawPort& port, const URect& cell, const char* text)
{
    URect box = cell;
    box.left += 3;
    port.drawText(text, box, 1, 0);
}
} // namespace

// --- Macros list ---

GMacroCommandListDef::GMacroCommandListDef() : GMacroCommandListDef(nullptr, &GCommandManager::get()) {}

GMacroCommandListDef::GMacroCommandListDef(GCommandEditorView* editorView, GCommandManager* manager)
    : editorView_(editorView), manager_(manager)
{
    manager_->addDependent(this);
}

GMacroCommandListDef::~GMacroCommandListDef() { manager_->removeDependent(this); }

GCommandCategory* GMacroCommandListDef::getCategory() const
{
    // Looked up each time: the category may come (a new macro, an import) and go after the list is made.
    return manager_->findCategory(GMacroCommand::kCategory);
}

GMacroCommand* GMacroCommandListDef::getSelectedMacro() const
{
    UMatrixView* view = getView();
    if (!getCategory() || !view)
        return nullptr;
    GCommand* command = getCategory()->getCommandAt(view->getSelection().findFirstSet());
    return command && command->isKindOf<GMacroCommand>() ? static_cast<GMacroCommand*>(command) : nullptr;
}

bool GMacroCommandListDef::updateRowCount()
{
    if (getCategory() && getView())
        getView()->setRowCount(getCategory()->countCommands());
    return true;
}

bool GMacroCommandListDef::drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row)
{
    (void)column;
    if (!getCategory())
        return false;
    if (GCommand* command = getCategory()->getCommandAt(row))
        drawLeft(port, cell, command->getTitle().getText());
    return true;
}

const char* GMacroCommandListDef::getRowText(int32_t row)
{
    GCommand* command = getCategory() ? getCategory()->getCommandAt(row) : nullptr;
    return command ? command->getTitle().getText() : nullptr;
}

bool GMacroCommandListDef::editCell(const URect& cell, int32_t column, int32_t row, bool force)
{
    if (column != 0 || row < 0 || !getCategory() || !getView())
        return false;
    UController* controller = UController::get();
    if (!force && !(controller && controller->detectDoubleClick()))
        return false;
    GCommand* command = getCategory()->getCommandAt(row);
    if (!command)
        return false;
    auto* title = new UStringValue(command->getTitle().getText());
    auto* edit = new UTextEdit(cell, 0, title, nullptr, 0);
    title->release(); // the field holds it
    if (UScheme* scheme = getView()->getScheme()) {
        UFont font = scheme->getFont(kEditFont);
        font.setColor(scheme->getColor(kEditColor));
        edit->setFont(font);
    }
    title->setTarget(this, kTitleEdit);
    getView()->setCellEditor(edit);
    return true;
}

void GMacroCommandListDef::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender || !sender->isKindOf<UStringValue>() || !getCategory() || !getView())
        return;
    GCommand* command = getCategory()->getCommandAt(getView()->getCurrentRow());
    if (!command || !command->isKindOf<GMacroCommand>())
        return;
    // The name follows the title; renaming through the manager keeps the macro's key bindings
    // with it. An empty title is refused and the macro keeps its name.
    const std::string text = static_cast<UStringValue*>(sender)->getString().getText();
    if (!manager_->renameMacro(static_cast<GMacroCommand*>(command), text.c_str(), text.c_str()))
        return;
    if (editorView_)
        editorView_->update(getCategory(), 1);
    getView()->invalidate();
}

void GMacroCommandListDef::newMacro()
{
    UMatrixView* view = getView();
    if (!view)
        return;
    if (GCommandCategory* category = getCategory())
        for (GCommand* command : category->getCommands())
            if (command->isKindOf<GMacroCommand>() && static_cast<GMacroCommand*>(command)->countCommands() == 0)
                return;
    const bool hadCategory = getCategory() != nullptr;
    manager_->newMacro(kNewMacroName, nullptr);
    if (!hadCategory && editorView_)
        editorView_->update(manager_, 1);
    GCommandCategory* category = getCategory();
    if (!category)
        return;
    const int32_t n = category->countCommands();
    view->setRowCount(n);
    view->makeCellVisible(0, n - 1);
    view->selectNone();
    view->setCurrentRow(n - 1);
    view->selectRow(n - 1);
    if (editorView_)
        editorView_->update(category, 1);
    URect cell;
    if (view->getCellRect(0, n - 1, cell))
        editCell(cell, 0, n - 1, true);
}

// --- Steps list ---

UMacroCommandsDef::UMacroCommandsDef(GMacroCommandListDef* macros) : macros_(macros)
{
    macrosView_ = FRef<UMatrixView>::retain(macros_ ? macros_->getView() : nullptr);
    if (macrosView_)
        macrosView_->addDependent(this);
}

UMacroCommandsDef::~UMacroCommandsDef()
{
    if (macrosView_)
        macrosView_->removeDependent(this);
}

void UMacroCommandsDef::update(CmObject* sender, int32_t code)
{
    (void)code;
    UMatrixView* view = getView();
    if (!view || !sender || sender != macrosView_.get())
        return;
    GMacroCommand* macro = macros_->getSelectedMacro();
    const int32_t count = macro ? macro->countCommands() : 0;
    if (view->countRows() != count)
        view->setRowCount(count);
    else if (UView* client = view->getClient())
        client->invalidate();
    view->selectNone();
    view->selectRow(0);
}

bool UMacroCommandsDef::drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row)
{
    (void)column;
    GMacroCommand* macro = macros_ ? macros_->getSelectedMacro() : nullptr;
    GCommand* step = macro ? macro->getCommandAt(row) : nullptr;
    if (step) {
        std::string text = macroCommandViewTranslated(step->getCategory().getText());
        text += " - ";
        text += macroCommandViewTranslated(step->getName().getText());
        drawLeft(port, cell, text.c_str());
    }
    return true;
}

bool UMacroCommandsDef::updateRowCount()
{
    GMacroCommand* macro = macros_ ? macros_->getSelectedMacro() : nullptr;
    if (macro && getView())
        getView()->setRowCount(macro->countCommands());
    return true;
}

// --- The panel ---

GMacroCommandView::GMacroCommandView(const URect& rect, GCommandEditorView* editorView)
    : UView(rect, nullptr), editorView_(editorView),
      manager_(editorView && editorView->getManager() ? editorView->getManager() : &GCommandManager::get())
{
    manager_->addDependent(this);
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme->getMetric(0), m1 = scheme->getMetric(1);
    const int32_t w = getWidth();
    const int32_t h = 3 * m0 + 4 * m1;
    const int32_t third = (w - 2 * m0) / 3;
    const int32_t lw = third - 30;

    macrosDef_ = new GMacroCommandListDef(editorView_, manager_);
    macrosView_ = new UMatrixView(URect(0, 0, lw, h), kListFlags, macrosDef_, nullptr, 16);
    macrosView_->setName(gMacros.getText());
    macrosView_->setAttachment(0xb00);
    addView(macrosView_);
    macrosDef_->updateRowCount();

    stepsView_ = new UMatrixView(URect(m0 + lw, 0, m0 + lw + third, h), kListFlags, new UMacroCommandsDef(macrosDef_),
                                 nullptr, 16);
    stepsView_->setName(gMacroCommandViewCommands.getText());
    stepsView_->setAttachment(0xf00);
    addView(stepsView_);

    struct ButtonEntry {
        UTranslatableString* title;
        int32_t tag;
    };
    const ButtonEntry entries[] = {{&gNewMacro, kNewMacro}, {&gDeleteMacro, kDeleteMacro},
                                {&gAddCommand, kAddCommand}, {&gRemoveCommand, kRemoveCommand}};
    URect place(stepsView_->getSize().right + m0, 0, w - m0, m1);
    for (const ButtonEntry& entry : entries) {
        UControl* button = scheme->createControl(UScheme::kPushButton, place, 1, nullptr, entry.title->getText());
        button->setTarget(this, entry.tag);
        button->setAttachment(0xc00);
        addView(button);
        place.offset(0, m1 + m0);
    }
    setFixedChildren(true);
    autoSize(0, 0);
    setFixedChildren(false);
}

GMacroCommandView::~GMacroCommandView()
{
    if (manager_)
        manager_->removeDependent(this);
}

void GMacroCommandView::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender)
        return;
    if (sender == manager_) {
        macrosDef_->updateRowCount();
        return;
    }
    if (!sender->isKindOf<UValue>())
        return;
    GMacroCommand* macro = macrosDef_->getSelectedMacro();
    GCommandCategory* category = macrosDef_->getCategory();
    switch (static_cast<UValue*>(sender)->getTag()) {
    case kNewMacro:
        macrosDef_->newMacro();
        break;
    case kDeleteMacro:
        if (macro && category) {
            const std::string name = macro->getName().getText(); // the macro goes below
            manager_->removeCommand(GMacroCommand::kCategory, name.c_str());
            macrosView_->selectNone();
            macrosView_->setRowCount(category->countCommands());
            if (editorView_)
                editorView_->update(category, 1);
        }
        break;
    case kAddCommand: {
        GCommand* command = editorView_ ? editorView_->getCurrentCommand() : nullptr;
        if (!command || !macro)
            break;
        const int32_t selected = stepsView_->getFirstSelectedRow();
        int32_t position = selected + 1;
        if (selected < 0 || selected >= stepsView_->countRows())
            position = macro->countCommands();
        if (!macro->insertCommand(position, command))
            break;
        stepsView_->setRowCount(macro->countCommands());
        stepsView_->selectNone();
        stepsView_->selectRow(position);
        break;
    }
    case kRemoveCommand:
        if (macro && macro->countCommands() > 0) {
            macro->removeCommandAt(stepsView_->getFirstSelectedRow());
            stepsView_->selectNone();
            stepsView_->setRowCount(macro->countCommands());
        }
        break;
    default:
        break;
    }
}
