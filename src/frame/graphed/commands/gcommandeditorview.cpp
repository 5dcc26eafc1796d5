// The key command editor's content: the categories, commands and keys lists, the key field, and
// assigning, removing and resetting bindings with the menu shortcuts following.
#include "frame/graphed/commands/gcommandeditor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gcommandstringlist.h"
#include "frame/graphed/commands/gcommandtexts.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/ukeycodeedit.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GCommandEditorView, 0)

namespace {
UTranslatableString gCategories("Categories");
UTranslatableString gCommands("Commands");
UTranslatableString gKeys("Keys");
UTranslatableString gKeyboard("Keyboard");
UTranslatableString gTypeNewKey("Type new Key Command");
UTranslatableString gAssign("Assign");
UTranslatableString gExport("Export");
UTranslatableString gImport("Import");
UTranslatableString gShowList("Show List");
UTranslatableString gReset("Reset");
UTranslatableString gRemove("Remove");
UTranslatableString gCancel("Cancel");
UTranslatableString gAlreadyUsed(
    "\"%s\" is already used as key command by \"%s->%s\".\nDo you want to reassign this existing key command?");
UTranslatableString gAskReset("Do you want to reset this key command\n\"%s->%s\" ?");
UTranslatableString gAskResetAll("Do you want to reset all key commands?");
UTranslatableString gCommandEditorViewResetAll("Reset All");
UTranslatableString gAskRemove("Do you want to remove this key command\n\"%s\" ?");

constexpr int32_t kCategoryListFlags = 0x207012 | 0x8;
constexpr int32_t kKeyListFlags = 0x3012 | 0x8;

// True while a category choice refills the commands list: its selection changes are not the user's.
bool gFilling = false;

const char* translated(const char* text) { return UTranslator::get().translate(text ? text : ""); }

// The text a keys row shows: the translated key text with the character upper-cased.
std::string keyText(UKeyCode key)
{
    if (key.character >= 'a' && key.character <= 'z')
        key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
    return key.toText(true);
}

// The last non-empty key of a command's bindings, the empty key without one.
UKeyCode lastKeyOf(GCommandManager& manager, const char* category, const char* name)
{
    std::vector<GKeyCommand*> bindings;
    manager.findKeyCommands(category, name, bindings);
    return bindings.empty() ? UKeyCode{} : bindings.back()->getKey();
}
} // namespace

GCommandEditorView::GCommandEditorView(const URect& rect, GCommandManager* manager)
    : UView(rect, nullptr), manager_(manager)
{
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme->getMetric(0), m1 = scheme->getMetric(1), m2 = scheme->getMetric(2),
                  m3 = scheme->getMetric(3);
    const int32_t w = getWidth(), h = getHeight();
    const int32_t third = (w - 2 * m0) / 3;
    const int32_t lw = third - 30;

    categories_ = new GCommandStringList(URect(0, 0, lw, h), kCategoryListFlags, gCategories.getText(), true);
    categories_->setTarget(this, kCategoriesList);
    categories_->setAttachment(0xb00);
    addView(categories_);
    fillCategories();

    commands_ = new GCommandStringList(URect(m0 + lw, 0, m0 + lw + third, h), kCategoryListFlags,
                                       gCommands.getText(), true);
    commands_->setTarget(this, kCommandsList);
    commands_->setAttachment(0xf00);
    addView(commands_);
    fillCommands();

    auto* keyboard = new UView(URect(third + 2 * m0 + lw, 0, w, h), gKeyboard.getText());
    keyboard->setAttachment(0xe00);
    const int32_t kw = keyboard->getWidth(), kh = keyboard->getHeight();
    keys_ = new GCommandStringList(URect(0, 0, kw, 120), kKeyListFlags, gKeys.getText(), false);
    keys_->setTarget(this, kKeysList);
    keys_->setAttachment(0xf00);
    keyboard->addView(keys_);
    auto* label = new ULabel(URect(0, 126, kw, 146), gTypeNewKey.getText(), ULabel::kAlignLeft, 0);
    label->setAttachment(0x800);
    keyboard->addView(label);
    keyField_ = new UKeyCodeEdit(URect(0, 146, kw, 146 + m3), 1, "", nullptr, 0);
    keyField_->setAttachment(0xc00);
    keyField_->addDependent(this);
    keyboard->addView(keyField_);
    info_ = new ULabel(URect(0, 146 + m3, kw, 146 + 2 * m3), "", ULabel::kAlignLeft, 0);
    info_->setAttachment(0xc00);
    keyboard->addView(info_);

    struct ButtonEntry {
        UTranslatableString* title;
        int32_t tag;
        bool right;
        int32_t fromBottom;
    };
    const ButtonEntry entries[] = {
        {&gReset, kReset, true, 0},   {&gRemove, kRemove, true, 1},   {&gAssign, kAssign, true, 2},
        {&gExport, kExport, false, 0}, {&gImport, kImport, false, 1}, {&gShowList, kShowList, false, 2},
    };
    std::vector<std::pair<UControl*, ButtonEntry>> buttons;
    int32_t widest = 0;
    for (const ButtonEntry& entry : entries) {
        const int32_t top = kh - m1 - entry.fromBottom * (m0 + m1);
        const int32_t left = entry.right ? kw - m2 : 0;
        UControl* button = scheme->createControl(UScheme::kPushButton, URect(left, top, left + m2, top + m1), 1,
                                                 nullptr, entry.title->getText());
        button->setTarget(this, entry.tag);
        button->setAttachment(entry.right ? 0xc00 : 0x900);
        button->autoSize(0, -1);
        widest = std::max(widest, button->getSize().getWidth());
        keyboard->addView(button);
        buttons.emplace_back(button, entry);
    }
    if (widest > m2) {
        // Long (translated) titles: every button takes the widest width and the panel grows.
        for (auto& [button, entry] : buttons) {
            URect place = button->getSize();
            place.left = entry.right ? widest + m0 : 0;
            place.right = place.left + widest;
            button->setSize(place, false);
        }
        keyboard->setFixedChildren(true);
        keyboard->autoSize(0, -1);
        keyboard->setFixedChildren(false);
        for (UView* stretched : {static_cast<UView*>(keys_), static_cast<UView*>(keyField_),
                                 static_cast<UView*>(info_)}) {
            URect place = stretched->getSize();
            place.right = keyboard->getWidth();
            stretched->setSize(place, false);
        }
        addView(keyboard);
        setFixedChildren(true);
        autoSize(0, 0);
        setFixedChildren(false);
    } else {
        addView(keyboard);
    }
    categories_->selectOnly(0);
}

GCommandEditorView::~GCommandEditorView()
{
    if (keyField_)
        keyField_->removeDependent(this);
    for (GCommandStringList* list : {categories_, commands_, keys_})
        if (list)
            list->setTarget(nullptr, 0);
}

const char* GCommandEditorView::categoryName() const { return categories_->getString(categoryRow_, false); }

const char* GCommandEditorView::commandName() const { return commands_->getString(commandRow_, false); }

void GCommandEditorView::fillCategories()
{
    categories_->removeAll();
    if (!manager_)
        return;
    for (GCommandCategory* category : manager_->getCategories())
        categories_->addString(category->getName().getText(), true);
}

bool GCommandEditorView::fillCommands()
{
    if (categoryRow_ < 0)
        return false;
    commands_->removeAll();
    const char* name = categoryName();
    GCommandCategory* category = manager_ && name ? manager_->findCategory(name) : nullptr;
    if (category)
        for (GCommand* command : category->getCommands())
            commands_->addString(command->getTitle().getText(), false, command->getName().getText());
    return true;
}

void GCommandEditorView::clearKeyField()
{
    keyField_->setText("");
    info_->setName("");
}

void GCommandEditorView::fillKeys()
{
    if (commandRow_ < 0 || categoryRow_ < 0) {
        keys_->removeAll();
        keyRow_ = -1;
        return;
    }
    currentCommand_ = getCommandAt(commandRow_);
    keys_->removeAll();
    keyRow_ = -1;
    clearKeyField();
    const char* category = categoryName();
    const char* command = commandName();
    if (!manager_ || !category || !command)
        return;
    std::vector<GKeyCommand*> bindings;
    manager_->findKeyCommands(category, command, bindings);
    for (GKeyCommand* binding : bindings)
        keys_->addString(keyText(binding->getKey()).c_str());
}

GCommand* GCommandEditorView::getCommandAt(int32_t row) const
{
    const char* category = categoryRow_ >= 0 ? categoryName() : nullptr;
    const char* command = commands_->getString(row, false);
    if (!manager_ || !category || !command)
        return nullptr;
    return manager_->findCommand(category, command);
}

bool GCommandEditorView::checkConflict(const UKeyCode& key)
{
    std::vector<GKeyCommand*> bindings;
    if (!manager_ || !manager_->findKeyCommandsByKey(key, bindings) || bindings.empty())
        return true;
    // Copies: the binding goes away below.
    const std::string category = bindings.front()->getCategory().getText();
    const std::string name = bindings.front()->getName().getText();
    GCommand* other = manager_->findCommand(category.c_str(), name.c_str());
    if (!other)
        return true;
    const std::string message = formatCommandText(
        gAlreadyUsed.getText(), {keyText(key), translated(category.c_str()), translated(name.c_str())});
    // Only "Assign" takes the key; "Cancel" and an alert closed otherwise leave it where it is.
    if (UAlert::show(message.c_str(), gAssign.getText(), gCancel.getText()) != 1)
        return false;
    manager_->removeKeyCommand(key);
    manager_->updateMenuShortcut(other, lastKeyOf(*manager_, category.c_str(), name.c_str()));
    return true;
}

void GCommandEditorView::assignKey()
{
    UKeyCode key;
    keyField_->getKeyCode(key);
    const std::string text = keyText(key);
    if (text.empty() || !manager_)
        return;
    const int32_t row = keys_->findString(text.c_str());
    if (row >= 0) {
        // Typed again: the key moves to the end, so that it becomes the menu shortcut.
        if (manager_->removeKeyCommand(key))
            keys_->removeString(row);
    } else if (!checkConflict(key)) {
        return;
    }
    keys_->addString(text.c_str());
    const char* category = categoryName();
    const char* command = commandName();
    if (category && command)
        manager_->addKeyCommand(category, command, key);
    if (currentCommand_)
        manager_->updateMenuShortcut(currentCommand_, key);
}

void GCommandEditorView::removeKey()
{
    const char* text = keys_->getString(keyRow_);
    if (!text || !manager_)
        return;
    const UKeyCode key = UKeyCode::fromText(text, true);
    if (!manager_->removeKeyCommand(key))
        return;
    const bool wasLast = keyRow_ == keys_->countStrings() - 1;
    const int32_t row = keyRow_;
    keys_->removeString(row);
    if (wasLast && currentCommand_) {
        const char* above = keys_->getString(row - 1);
        manager_->updateMenuShortcut(currentCommand_, above ? UKeyCode::fromText(above, true) : UKeyCode{});
    }
    clearKeyField();
    keyRow_ = 0;
}

void GCommandEditorView::resetCommand()
{
    if (!manager_)
        return;
    for (int32_t i = 0; i < keys_->countStrings(); ++i)
        manager_->removeKeyCommand(UKeyCode::fromText(keys_->getString(i), true));
    keys_->removeAll();
    clearKeyField();
    keyRow_ = -1;
    if (!currentCommand_)
        return;
    const char* category = categoryName();
    const char* command = commandName();
    UKeyCode last;
    for (int32_t i = 0; i < currentCommand_->countDefaultKeys(); ++i) {
        UKeyCode key = currentCommand_->getDefaultKey(i);
        if (!checkConflict(key))
            key = UKeyCode{};
        if (key.isEmpty())
            continue;
        last = key;
        keys_->addString(keyText(key).c_str());
        if (category && command)
            manager_->addKeyCommand(category, command, key);
    }
    manager_->updateMenuShortcut(currentCommand_, last);
}

void GCommandEditorView::resetAll(bool ask)
{
    if (!manager_)
        return;
    if (ask && UAlert::show(gAskResetAll.getText(), gCommandEditorViewResetAll.getText(), gCancel.getText()) != 1)
        return;
    manager_->removeAllKeyCommands();
    for (GCommandCategory* category : manager_->getCategories())
        for (GCommand* command : category->getCommands()) {
            UKeyCode last;
            for (int32_t i = 0; i < command->countDefaultKeys(); ++i) {
                const UKeyCode key = command->getDefaultKey(i);
                if (key.isEmpty())
                    continue;
                manager_->addKeyCommand(category->getName().getText(), command->getName().getText(), key);
                last = key;
            }
            manager_->updateMenuShortcut(command, last);
        }
    keys_->removeAll();
    clearKeyField();
    fillKeys();
}

void GCommandEditorView::refreshFromManager()
{
    categoryRow_ = 0;
    currentCommand_ = nullptr;
    keyRow_ = -1;
    commandRow_ = -1;
    fillCategories();
    fillCommands();
}

void GCommandEditorView::showConflictInfo()
{
    UKeyCode key;
    keyField_->getKeyCode(key);
    std::vector<GKeyCommand*> bindings;
    if (keyText(key).empty() || !manager_ || !manager_->findKeyCommandsByKey(key, bindings) || bindings.empty()) {
        info_->setName("");
        return;
    }
    std::string text = translated(bindings.front()->getCategory().getText());
    text += " - ";
    text += translated(bindings.front()->getName().getText());
    info_->setName(text.c_str());
}

void GCommandEditorView::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender)
        return;
    if (sender == manager_) {
        refreshFromManager();
        return;
    }
    if (sender == keyField_) {
        showConflictInfo();
        return;
    }
    if (sender->isKindOf<GCommandCategory>()) {
        const char* name = categoryName();
        if (name && static_cast<GCommandCategory*>(sender)->getName().compare(name) == 0) {
            fillCommands();
            // A command deleted meanwhile (a macro) must not stay the one keys and macros act on.
            if (currentCommand_ && getCommandAt(commandRow_) != currentCommand_) {
                currentCommand_ = nullptr;
                commandRow_ = -1;
                fillKeys();
            }
        }
        return;
    }
    if (!sender->isKindOf<UValue>())
        return;
    auto* value = static_cast<UValue*>(sender);
    switch (value->getTag()) {
    case kCommandsList:
        if (gFilling)
            return;
        commandRow_ = value->getValue();
        fillKeys();
        break;
    case kCategoriesList:
        gFilling = true;
        if (value->getValue() >= 0)
            categoryRow_ = value->getValue();
        fillCommands();
        commandRow_ = 0;
        fillKeys();
        gFilling = false;
        break;
    case kKeysList:
        keyRow_ = value->getValue();
        if (keyRow_ >= 0)
            keyField_->setText(keys_->getString(keyRow_));
        break;
    case kAssign:
        if (commandRow_ != -1)
            assignKey();
        break;
    case kRemove:
        if (keyRow_ != -1 && commandRow_ != -1 && keys_->getString(keyRow_)) {
            const std::string message = formatCommandText(gAskRemove.getText(), {keys_->getString(keyRow_)});
            if (UAlert::show(message.c_str(), gRemove.getText(), gCancel.getText()) == 1)
                removeKey();
        }
        break;
    case kReset:
        if (commandRow_ != -1 && categoryName() && commandName()) {
            const std::string message =
                formatCommandText(gAskReset.getText(), {translated(categoryName()), translated(commandName())});
            if (UAlert::show(message.c_str(), gReset.getText(), gCancel.getText()) == 1)
                resetCommand();
        }
        break;
    case kImport:
        importFile();
        break;
    case kExport:
        exportFile();
        break;
    case kShowList:
        showList();
        break;
    default:
        break;
    }
}

int32_t GCommandEditorView::handleMessage(FMessage& message)
{
    if (!message.isName("SelectCommand"))
        return UView::handleMessage(message);
    CmObject* category = message.getObject("Category");
    CmObject* title = message.getObject("Title");
    if (!category || !title || !category->isKindOf<CmString>() || !title->isKindOf<CmString>())
        return 1;
    const int32_t categoryRow = categories_->findString(static_cast<CmString*>(category)->getText());
    if (categoryRow >= 0)
        categories_->selectOnly(categoryRow);
    const int32_t commandRow = commands_->findString(static_cast<CmString*>(title)->getText());
    if (commandRow >= 0)
        commands_->selectOnly(commandRow);
    return 1;
}
