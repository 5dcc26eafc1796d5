// The key command editor's dialog: its frame and button row, the search, reset all, OK, and
// showing and hiding the macro panel below the lists.
#include "frame/graphed/commands/gcommandeditor.h"

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gmacrocommandview.h"
#include "frame/graphed/commands/ukeycommanddialogs.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GCommandEditor, 0)

namespace {
UTranslatableString gCommandEditorTitle("Key Commands");
UTranslatableString gOk("OK");
UTranslatableString gResetAll("Reset All");
UTranslatableString gShowMacros("Show Macros");
UTranslatableString gHideMacros("Hide Macros");
UTranslatableString gSearch("Search");

constexpr int32_t kWidth = 540, kHeight = 330;
} // namespace

GCommandEditor::GCommandEditor(GCommandManager* manager)
    : UModalDialog(URect(0, 0, kWidth, kHeight), 0x3001, gCommandEditorTitle.getText()), manager_(manager)
{
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme->getMetric(0), m1 = scheme->getMetric(1), m2 = scheme->getMetric(2);

    URect frameRect(0, 0, getWidth(), getHeight() - m1 - m0);
    frameRect.inset(m0);
    editorFrame_ = new UFrame(frameRect, 2, nullptr);
    editorFrame_->setAttachment(0xf00);
    URect inner;
    editorFrame_->getBounds(inner);
    inner.inset(m0);
    editorView_ = new GCommandEditorView(inner, manager_);
    editorView_->setAttachment(0xf00);
    editorFrame_->addView(editorView_);
    editorFrame_->setFixedChildren(true);
    editorFrame_->autoSize(m0, m0);
    editorFrame_->setFixedChildren(false);
    addView(editorFrame_);

    struct ButtonEntry {
        UTranslatableString* title;
        int32_t tag;
    };
    const bool macros = manager_ && manager_->areMacrosEnabled();
    std::vector<ButtonEntry> entries = {{&gOk, kOk}, {&gResetAll, kResetAll}};
    if (macros)
        entries.push_back({&gShowMacros, kMacros});
    entries.push_back({&gSearch, kSearch});

    const URect frame = editorFrame_->getSize();
    URect place(frame.right - m2, frame.bottom + m0, frame.right, frame.bottom + m0 + m1);
    if (getStyle() & kButtonsLeftOfScrollBar)
        place.offset(-scheme->getMetric(6), 0);
    std::vector<UControl*> buttons;
    for (size_t i = 0; i < entries.size(); ++i) {
        UControl* button = scheme->createControl(UScheme::kPushButton, place, 1, nullptr, entries[i].title->getText());
        button->setTarget(this, entries[i].tag);
        button->setAttachment(0xc00);
        button->autoSize(0, -1);
        // Wider titles grow to the left, keeping the right edge where the row puts it.
        URect grown = button->getSize();
        grown.offset(place.right - grown.right, 0);
        button->setSize(grown, false);
        buttons.push_back(button);
        if (i == 2)
            macrosButton_ = button;
        place.offset(grown.left - m0 - place.right, 0);
    }
    addHelpButton("keycommands");
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        addView(*it);
    setDefaultButton(buttons.front());

    setFixedChildren(true);
    autoSize(m0, m0);
    setFixedChildren(false);
    setSizeLimits(URect(kWidth, kHeight, 10000, 10000));
    center();
}

GCommandEditor::~GCommandEditor()
{
    // The panel is released here only while it is detached; attached, the view tree owns it.
    if (macroFrame_) {
        if (macroFrame_->getParent() != this)
            macroFrame_->release();
        macroFrame_ = nullptr;
    }
}

bool GCommandEditor::areMacrosShown() const { return macroFrame_ && macroFrame_->getParent() == this; }

void GCommandEditor::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender || !sender->isKindOf<UValue>())
        return;
    switch (static_cast<UValue*>(sender)->getTag()) {
    case kOk:
        GCommandManager::saveKeyCommands();
        onCloseRequest();
        break;
    case kResetAll:
        editorView_->resetAll(true);
        break;
    case kMacros:
        showMacros(!areMacrosShown());
        break;
    case kSearch: {
        auto* search = new UCommandSearchDialog(manager_);
        search->runModal();
        CmCString category;
        CmCString title;
        if (search->getSelection(category, title)) {
            FMessage message("SelectCommand");
            message.setObject("Category", new CmString(category), true);
            message.setObject("Title", new CmString(title), true);
            editorView_->handleMessage(message);
        }
        search->release();
        break;
    }
    default:
        break;
    }
}

bool GCommandEditor::close()
{
    showMacros(false);
    return UModalDialog::close();
}

void GCommandEditor::resizeKeepingLayout(int32_t clientHeight)
{
    // The window changes height with its children held; then the views at the bottom (the button
    // row) move by the difference, so the change is applied exactly once whichever way the window
    // layer reports the new size.
    UPoint before;
    getClientSize(before);
    setFixedChildren(true);
    setClientSize(UPoint(before.x, clientHeight));
    setFixedChildren(false);
    UPoint after;
    getClientSize(after);
    const int32_t dy = after.y - before.y;
    for (UView* child = getFirstView(); child && dy != 0; child = getNextView(child))
        if ((child->getAttachment() & (kAttachBottom | kAttachTop)) == kAttachBottom) {
            URect place = child->getSize();
            place.offset(0, dy);
            child->setSize(place, false);
        }
    invalidate();
}

void GCommandEditor::showMacros(bool show)
{
    if (!manager_ || !manager_->areMacrosEnabled() || show == areMacrosShown())
        return;
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme->getMetric(0);
    editorFrame_->setAttachment(0);
    UPoint client;
    getClientSize(client);
    URect limits;
    getSizeLimits(limits);
    if (!show) {
        const int32_t d = macroFrame_->getSize().getHeight() + m0;
        // Taken out of the tree (its one reference is ours again) before the window shrinks.
        removeView(macroFrame_);
        limits.top -= d;
        setSizeLimits(limits);
        resizeKeepingLayout(client.y - d);
        if (macrosButton_)
            macrosButton_->setName(gShowMacros.getText());
    } else {
        if (macrosButton_)
            macrosButton_->setName(gHideMacros.getText());
        const URect frame = editorFrame_->getSize();
        if (!macroFrame_) {
            macroFrame_ = new UFrame(URect(frame.left, frame.bottom + m0, frame.right, frame.bottom + m0 + 200), 2,
                                     nullptr);
            URect inner;
            macroFrame_->getBounds(inner);
            inner.inset(m0);
            auto* panel = new GMacroCommandView(inner, editorView_);
            panel->setAttachment(0xf00);
            macroFrame_->addView(panel);
            macroFrame_->setFixedChildren(true);
            macroFrame_->autoSize(m0, m0);
            macroFrame_->setFixedChildren(false);
            // As wide as the lists' frame above it, whatever width its content asked for.
            URect wide = macroFrame_->getSize();
            wide.right = frame.right;
            macroFrame_->setSize(wide, false);
            macroFrame_->setAttachment(0xd00);
        } else {
            URect place = macroFrame_->getSize();
            place.offset(frame.left - place.left, frame.bottom + m0 - place.top);
            place.right = frame.right;
            macroFrame_->setSize(place, false);
        }
        const int32_t d = macroFrame_->getSize().getHeight() + m0;
        // Grown first, so that the raised minimum does not resize the window a second time.
        resizeKeepingLayout(client.y + d);
        limits.top += d;
        setSizeLimits(limits);
        // The window has grown: the panel goes below the lists, where the room now is.
        addView(macroFrame_); // the tree owns it while it is shown
    }
    editorFrame_->setAttachment(0xf00);
}
