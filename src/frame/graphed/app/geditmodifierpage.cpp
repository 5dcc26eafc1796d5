// The "Tool Modifiers" preference: its working copy, settings file and page view with the
// category list, the action table, the held keys and the "Assign" button.
#include "frame/graphed/app/geditmodifierpage.h"

#include <algorithm>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fsettingsfiles.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GEditModifierPreference, 0)
OX_REGISTER_CLASS(GEditModifierView, 0)

namespace {

UTranslatableString gToolModifiers("Tool Modifiers");
UTranslatableString gEditModifierPageEditing("Editing");
UTranslatableString gEditModifierPageCategories("Categories");
UTranslatableString gEditModifierPageActionColumn("Action");
UTranslatableString gModifiersColumn("Modifiers");
UTranslatableString gEditModifierPageAssign("Assign");
UTranslatableString gAssignHelp("Press the 'Assign' Button while Holding Down Modifier Keys");
UTranslatableString gNone("(none)");
const char* const kConflictEnglish = "This modifier combination is used by %s.\nDo you want to overwrite it?";
UTranslatableString gConflict(kConflictEnglish);
UTranslatableString gOverwrite("Overwrite");
UTranslatableString gEditModifierPageCancel("Cancel");

// The display text of a combination: translated modifier names, Ctrl first.
std::string displayText(int32_t combination)
{
    if (combination == 0)
        return std::string();
    UKeyCode key{};
    key.modifiers = static_cast<uint8_t>(combination);
    return key.toText(true, true);
}

// The conversions of a format, in order ("s", "d", ...; "%%" is no conversion). Empty for none.
std::string conversions(const char* format)
{
    std::string found;
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        if (!*p)
            return found + "?"; // a lone '%' at the end is no conversion we can fill
        found += *p;
    }
    return found;
}

// The format with its one "%s" replaced by the text. A translation is used only when it asks for
// exactly what the English text asks for; otherwise the English text is the format. No fixed
// buffer: the result grows to the text's length.
std::string formatWithName(const char* translated, const char* english, const char* name)
{
    const char* format = translated && conversions(translated) == conversions(english) ? translated : english;
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (*p == '%' && p[1] == 's') {
            out += name ? name : "";
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

// The category names of the shown pool, untranslated; a row selected shows its category.
class GEditModifierView::CategoryDef : public UMatrixDef {
public:
    explicit CategoryDef(GEditModifierView* view) : view_(view) {}
    bool drawCell(UDrawPort& port, const URect& cell, int32_t, int32_t row) override
    {
        GEditModifiers* category = view_->pool_ ? view_->pool_->getModifiersAt(row) : nullptr;
        if (category)
            port.drawText(category->getName(), cell, 0, 2);
        return true;
    }
    bool selectRow(int32_t row) override
    {
        if (view_->categories_)
            view_->selectCategory(row);
        return true;
    }
    const char* getRowText(int32_t row) override
    {
        GEditModifiers* category = view_->pool_ ? view_->pool_->getModifiersAt(row) : nullptr;
        return category ? category->getName() : nullptr;
    }

private:
    GEditModifierView* view_;
};

// The actions of the current category: the name translated as a key, then its combination.
class GEditModifierView::ActionDef : public UMatrixDef {
public:
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override
    {
        if (!current)
            return true;
        if (column == 0) {
            port.drawText(UTranslator::get().translate(current->getActionName(row)), cell, 0, 2);
        } else {
            const int32_t combination = current->getModifierAt(row);
            const std::string text = combination ? displayText(combination) : std::string(gNone.getText());
            port.drawText(text.c_str(), cell, 0, 2);
        }
        return true;
    }
    GEditModifiers* current = nullptr; // not retained
};

GEditModifierPreference::GEditModifierPreference() : GPreference(&gToolModifiers) {}

GEditModifierPreference::GEditModifierPreference(const GEditModifierPreference& other) : GPreference(other)
{
    if (other.working_)
        working_ = FRef<GEditModifierPool>::adopt(static_cast<GEditModifierPool*>(other.working_->clone()));
}

GEditModifierPreference::~GEditModifierPreference() { endEdit(); }

const char* GEditModifierPreference::pagePath() { return gEditModifierPageEditing.getText(); }

void enableEditModifierPreference()
{
    GEditModifierPool::setFirstCategoryHook([] {
        GPreferenceManager::getInstance().addPreference(new GEditModifierPreference, GEditModifierPreference::pagePath(), 0);
    });
}

bool GEditModifierPreference::store(FAttributes& attributes)
{
    return working_ ? working_->store(attributes) : GEditModifierPool::getGlobal().store(attributes);
}

bool GEditModifierPreference::restore(FAttributes& attributes)
{
    return working_ ? working_->restore(attributes) : GEditModifierPool::getGlobal().restore(attributes);
}

void GEditModifierPreference::apply()
{
    if (!working_)
        return;
    FAttributes copy;
    if (working_->store(copy))
        static_cast<void>(GEditModifierPool::getGlobal().restore(copy));
}

UView* GEditModifierPreference::createView(const URect& rect)
{
    if (!working_)
        working_ = FRef<GEditModifierPool>::adopt(new GEditModifierPool(GEditModifierPool::getGlobal()));
    URect r(rect);
    if (r.getWidth() < 350)
        r.right = r.left + 350;
    return new GEditModifierView(r, working_.get());
}

void GEditModifierPreference::endEdit()
{
    working_.reset();
}

bool GEditModifierPreference::getHelpTopic(CmCString& out) const
{
    out = "Edit Modifiers";
    return true;
}

bool GEditModifierPreference::saveSettings()
{
    return saveXmlSettings(kEditModifiersSettings.fileName, kEditModifiersSettings.documentName, *this);
}

bool GEditModifierPreference::loadSettings()
{
    return loadXmlSettings(kEditModifiersSettings.fileName, kEditModifiersSettings.documentName, *this);
}

GEditModifierView::GEditModifierView(const URect& rect, GEditModifierPool* pool) : UView(rect, "Tool Modifiers"), pool_(pool)
{
    UScheme* scheme = UScheme::getDefaultScheme();
    const int32_t m = scheme->getMetric(0), s1 = scheme->getMetric(1), s3 = scheme->getMetric(3);
    const int32_t w = rect.getWidth(), h = rect.getHeight();
    const int32_t listBottom = (h / 4) * 3;

    auto* categoryColumns = new UColumnList;
    categoryColumns->addColumn(110, gEditModifierPageCategories.getText(), 20);
    categories_ = new UMatrixView(URect(m, m, m + 110, listBottom), UMatrixView::kSingleSelection, new CategoryDef(this),
                                  categoryColumns, 16);
    categories_->setAttachment(0xB00);
    addView(categories_);

    actionDef_ = new ActionDef;
    auto* actionColumns = new UColumnList;
    actionColumns->addColumn(150, gEditModifierPageActionColumn.getText(), 20);
    actionColumns->addColumn(80, gModifiersColumn.getText(), 20);
    table_ = new UMatrixView(URect(m + 110, m, w - m, listBottom), UMatrixView::kSingleSelection, actionDef_, actionColumns, 16);
    table_->setAttachment(static_cast<int32_t>(table_->getAttachment() | 0x400));
    addView(table_);

    heldDisplay_ = new UTextDisplay(URect(m, listBottom + m, m + 110, listBottom + m + s3), 3, nullptr, "", 0);
    heldDisplay_->setAttachment(0x800);
    addView(heldDisplay_);
    const int32_t buttonTop = listBottom + m + s3 + m;
    assignButton_ = new UTextButton(URect(m, buttonTop, m + 110, buttonTop + s1), 1001, nullptr, gEditModifierPageAssign.getText());
    assignButton_->setAttachment(0x800);
    addView(assignButton_);
    auto* frame = new UFrame(URect(m + 110 + m, listBottom + m, w - m, buttonTop + s1), 3, nullptr);
    frame->setAttachment(0xD00);
    auto* help = new UTextView(URect(m, m, frame->getWidth(), frame->getHeight() - m), gAssignHelp.getText(), 0);
    help->setAttachment(0xF00);
    frame->addView(help);
    addView(frame);
    setAttachment(0xF00);

    fillCategories();
    assignButton_->getValueObject()->setTarget(this, 1001);
}

GEditModifierView::~GEditModifierView()
{
    if (assignButton_ && assignButton_->getValueObject()->getTarget() == this)
        assignButton_->getValueObject()->setTarget(nullptr, 0);
}

void GEditModifierView::fillCategories()
{
    categories_->setRowCount(pool_ ? pool_->getCount() : 0);
    categories_->selectRow(0);
    selectCategory(0);
}

GEditModifiers* GEditModifierView::getCurrentCategory() const { return actionDef_ ? actionDef_->current : nullptr; }

void GEditModifierView::selectCategory(int32_t row)
{
    if (!pool_ || !table_ || row < 0)
        return;
    GEditModifiers* byRow = pool_->getModifiersAt(row);
    // By name, as the list shows names: a name registered twice shows the first.
    actionDef_->current = byRow ? pool_->findModifiers(byRow->getName()) : nullptr;
    table_->setRowCount(actionDef_->current ? actionDef_->current->countActions() : 0);
    table_->selectRow(0);
    table_->invalidate();
}

void GEditModifierView::update(CmObject* sender, int32_t code)
{
    if (assignButton_ && sender == assignButton_->getValueObject() && code == 1) {
        if (assignButton_->getValueObject()->getValue() >= 0)
            assign();
        return;
    }
    UView::update(sender, code);
}

void GEditModifierView::assign()
{
    GEditModifiers* category = getCurrentCategory();
    if (!category)
        return;
    const int32_t row = table_->getFirstSelectedRow();
    const int32_t combination = held_;
    if (combination != 0) {
        for (int32_t i = 0; i < category->countActions(); ++i) {
            if (i == row || category->getModifierAt(i) != combination)
                continue;
            const char* name = UTranslator::get().translate(category->getActionName(i));
            const std::string question = formatWithName(gConflict.getText(), kConflictEnglish, name);
            if (UAlert::showWithOption(question.c_str(), gOverwrite.getText(), gEditModifierPageCancel.getText(), nullptr, nullptr) == 2)
                return;
            category->setModifierAt(i, 0);
            table_->invalidateRow(i);
            break;
        }
    }
    if (row < 0)
        return;
    category->setModifierAt(row, combination);
    table_->invalidateRow(row);
}

const char* GEditModifierView::getHeldText() const
{
    static std::string text;
    const char* shown = nullptr;
    if (heldDisplay_) {
        CmCString value;
        heldDisplay_->getValueObject()->getText(value);
        text = value.getText() ? value.getText() : "";
        shown = text.c_str();
    }
    return shown ? shown : "";
}

bool GEditModifierView::onIdle()
{
    UController* controller = UController::get();
    const int32_t now = controller ? controller->getModifiers() : 0;
    if (now != held_) {
        held_ = now;
        if (heldDisplay_)
            heldDisplay_->setText(displayText(now).c_str());
    }
    return true;
}

void GEditModifierView::attached(UView* parent)
{
    UView::attached(parent);
    setWantsIdle(true);
}

void GEditModifierView::removed(UView* parent)
{
    setWantsIdle(false);
    UView::removed(parent);
}
