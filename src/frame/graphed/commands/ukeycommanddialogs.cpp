// The key command lists: drawing the rows, selecting by typed key, the list of all bindings, the
// search by title and the column layout both keep in the settings.
#include "frame/graphed/commands/ukeycommanddialogs.h"

#include <cctype>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/ustringvalue.h"

OX_UNREGISTERED_CLASS(UKeyCommandListDef)
OX_REGISTER_CLASS(UMatrixKeyView, 0)
OX_REGISTER_CLASS(UListKeyDialog, 0)
OX_UNREGISTERED_CLASS(UCommandSearchDialog)

namespace {
UTranslatableString gListTitle("List of key commands");
UTranslatableString gSearchTitle("Search Key Command");
UTranslatableString gKeyCommandDialogsKeys("Keys");
UTranslatableString gKeyCommandDialogsCategories("Categories");
UTranslatableString gKeyCommandDialogsCommands("Commands");

constexpr int32_t kKeyCommandDialogsListFlags = 0x20101a;
FInitializer gColumnsInitializer(&initListKeyDialogColumns, "UListKeyDialog");

// A clone of the stored layout (the caller's reference), or null when there is none.
UColumnList* storedColumns()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kListKeyDialogSection, 0, false) : nullptr;
    CmObject* stored = section ? section->getObject(kListKeyDialogColumns, "UColumnList") : nullptr;
    return stored ? static_cast<UColumnList*>(stored->clone()) : nullptr;
}

const char* keyCommandDialogsTranslated(const char* text) { return UTranslator::get().translate(text ? text : ""); }

bool beginsWithIgnoringCase(const char* text, const char* prefix)
{
    for (; *prefix; ++prefix, ++text)
        if (!*text || std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}
} // namespace

bool initListKeyDialogColumns()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kListKeyDialogSection, 0, true) : nullptr;
    if (!section || !section->isEmpty())
        return true;
    auto* columns = new UColumnList(int16_t(7));
    columns->addColumn(100, gKeyCommandDialogsKeys.getText(), 50, 0);
    columns->addColumn(100, gKeyCommandDialogsCategories.getText(), 50, 0);
    columns->addColumn(150, gKeyCommandDialogsCommands.getText(), 50, 0);
    section->setObject(kListKeyDialogColumns, columns);
    return true;
}

// --- Rows ---

GKeyCommand* UKeyCommandListDef::rowAt(int32_t row) const
{
    if (!rows_ || row < 0 || row >= static_cast<int32_t>(rows_->size()))
        return nullptr;
    return (*rows_)[size_t(row)].get();
}

bool UKeyCommandListDef::drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row)
{
    GKeyCommand* entry = rowAt(row);
    if (!entry)
        return false;
    URect box = cell;
    box.left += 3;
    switch (column) {
    case 0: {
        UKeyCode key = entry->getKey();
        if (key.character >= 'a' && key.character <= 'z')
            key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
        port.drawText(key.toText(true).c_str(), box, 1, 0);
        break;
    }
    case 1:
        port.drawText(entry->getCategory().getText(), box, 1, 0);
        break;
    case 2:
        port.drawText(entry->getName().getText(), box, 1, 0);
        break;
    default:
        break;
    }
    return true;
}

const char* UKeyCommandListDef::getRowText(int32_t row)
{
    GKeyCommand* entry = rowAt(row);
    return entry ? entry->getName().getText() : nullptr;
}

bool UMatrixKeyView::selectKey(const UKeyCode& key)
{
    if (!rows_)
        return false;
    // Bindings keep their characters in lower case.
    const int32_t code = key.lowered().getPackedCode();
    for (size_t i = 0; i < rows_->size(); ++i)
        if ((*rows_)[i]->getKey().getPackedCode() == code) {
            const auto row = static_cast<int32_t>(i);
            selectNone();
            makeCellVisible(0, row);
            selectRow(row);
            return true;
        }
    return false;
}

bool UMatrixKeyView::onKeyDown(const UKeyCode& key) { return selectKey(key) || UView::onKeyDown(key); }

// --- The list of all bindings ---

bool GCommandEditorView::showList()
{
    GKeyCommandRows rows;
    if (manager_)
        for (GCommandCategory* category : manager_->getCategories())
            for (GCommand* command : category->getCommands()) {
                std::vector<GKeyCommand*> bindings;
                manager_->findKeyCommands(category->getName().getText(), command->getName().getText(), bindings);
                for (GKeyCommand* binding : bindings)
                    if (!binding->getKey().isEmpty())
                        rows.push_back(FRef<GKeyCommand>::adopt(new GKeyCommand(
                            keyCommandDialogsTranslated(category->getName().getText()), command->getTitle().getText(),
                            binding->getKey())));
            }
    auto* dialog = new UListKeyDialog(URect(0, 0, 390, 330), 1, gListTitle.getText(), &rows);
    dialog->runModal();
    dialog->release();
    return true;
}

UListKeyDialog::UListKeyDialog(const URect& rect, int32_t style, const char* title, const GKeyCommandRows* rows)
    : UModalDialog(rect, style | 0x1000 | 0x2000, title)
{
    UColumnList* columns = storedColumns();
    if (!columns)
        return;
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme->getMetric(0), m1 = scheme->getMetric(1), m2 = scheme->getMetric(2),
                  m7 = scheme->getMetric(7);
    URect place(0, 0, rect.getWidth(), rect.getHeight() - m1 - m0);
    place.inset(m0);
    view_ = new UMatrixKeyView(place, kKeyCommandDialogsListFlags, new UKeyCommandListDef(rows), columns);
    view_->setRowHeight(m7);
    view_->setScrollSteps(-1, m7);
    view_->setAttachment(0xf00);
    view_->setRowCount(rows ? static_cast<int32_t>(rows->size()) : 0);
    view_->setKeyCommands(rows);
    addView(view_);
    addHelpButton("keycommands");
    addOkCancelButtons(0, kNoCancel);
    setSizeLimits(URect(3 * m0 + 2 * m2, 80, 5000, 5000));
}

UListKeyDialog::~UListKeyDialog()
{
    // The widths the user set are used next time, by this dialog and by the search.
    if (view_ && view_->getColumnList())
        if (FDefaultPool* pool = FDefaultPool::get())
            if (FDefaults* section = pool->getSection(kListKeyDialogSection, 0, true))
                section->setObject(kListKeyDialogColumns, view_->getColumnList()->clone());
}

void UListKeyDialog::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (sender && sender->isKindOf<UValue>() && static_cast<UValue*>(sender)->getTag() == 0)
        close();
}

// --- Search ---

UCommandSearchDialog::UCommandSearchDialog(GCommandManager* manager)
    : UModalDialog(URect(0, 0, 300, 400), 0x430f3, gSearchTitle.getText()),
      manager_(manager ? manager : &GCommandManager::get()), searchText_(FRef<UStringValue>::adopt(new UStringValue))
{
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme->getMetric(0), m1 = scheme->getMetric(1), m7 = scheme->getMetric(7);
    URect field(0, 0, 200, 20);
    field.offset(m0, m0);
    addView(new UTextEdit(field, 1, searchText_.get(), gSearchTitle.getText(), 100));
    URect result;
    getBounds(result);
    result.inset(m0);
    result.top += m0 + 20;
    if (UColumnList* columns = storedColumns()) {
        resultView_ = new UMatrixView(result, kKeyCommandDialogsListFlags, new UKeyCommandListDef(&results_), columns, 16);
        resultView_->setRowHeight(m7);
        resultView_->setScrollSteps(-1, m7);
        resultView_->setAttachment(0xf00);
        addView(resultView_);
        setFixedChildren(true);
        autoSize(m0, m1 + 2 * m0);
        setFixedChildren(false);
    }
    addOkCancelButtons(1, kNoCancel);
    addHelpButton("Search Key Commands");
    setSizeLimits(URect(300, 100, 5000, 5000));
    searchText_->setTarget(this, 0);
}

UCommandSearchDialog::~UCommandSearchDialog()
{
    searchText_->setTarget(nullptr, 0);
    searchText_.reset();
}

void UCommandSearchDialog::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender)
        return;
    if (sender == searchText_.get())
        search();
    else if (sender->isKindOf<UValue>() && static_cast<UValue*>(sender)->getTag() == 1)
        close();
}

void UCommandSearchDialog::search()
{
    results_.clear();
    const char* text = searchText_->getString().getText();
    if (*text && manager_)
        for (GCommandCategory* category : manager_->getCategories())
            for (GCommand* command : category->getCommands()) {
                if (!beginsWithIgnoringCase(command->getTitle().getText(), text))
                    continue;
                std::vector<GKeyCommand*> bindings;
                manager_->findKeyCommands(category->getName().getText(), command->getName().getText(), bindings);
                results_.push_back(FRef<GKeyCommand>::adopt(new GKeyCommand(
                    keyCommandDialogsTranslated(category->getName().getText()), command->getTitle().getText(),
                    bindings.empty() ? UKeyCode{} : bindings.front()->getKey())));
            }
    if (resultView_) {
        resultView_->setRowCount(static_cast<int32_t>(results_.size()));
        resultView_->invalidate();
    }
}

bool UCommandSearchDialog::getSelection(CmCString& category, CmCString& title) const
{
    const int32_t row = resultView_ ? resultView_->getFirstSelectedRow() : -1;
    if (row < 0 || row >= static_cast<int32_t>(results_.size()))
        return false;
    category.assign(results_[size_t(row)]->getCategory());
    title.assign(results_[size_t(row)]->getName());
    return true;
}
