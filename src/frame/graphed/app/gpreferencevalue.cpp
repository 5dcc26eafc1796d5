// GPreferenceValue: value preferences, their settings-store binding and the rows that edit them.
#include "frame/graphed/app/gpreferencevalue.h"

#include <algorithm>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GPreferenceValue, 0)

namespace {
UTranslatableString gMin("min");
UTranslatableString gMax("max");

bool isExactlyString(const UValue* value) { return value && value->isClass<UStringValue>(); }
bool isFloat(const UValue* value) { return value && value->isKindOf<UFloatValue>(); }

// An on/off row until the skinned check box exists: a button whose title shows the state and whose
// press toggles the value.
class OnOffBox : public UTextButton {
public:
    OnOffBox(const URect& rect, UValue* value, const char* title)
        : UTextButton(rect, 0, value, nullptr), title_(title ? title : "")
    {
        showState();
    }
    bool onMouseDown(const UPoint& where) override
    {
        toggle();
        return UTextButton::onMouseUp(where);
    }
    bool onKeyDown(const UKeyCode& key) override
    {
        if (key.character != ' ')
            return UTextButton::onKeyDown(key);
        toggle();
        return true;
    }
    void update(CmObject* sender, int32_t code) override
    {
        if (sender == getValueObject())
            showState();
        UTextButton::update(sender, code);
    }

private:
    void toggle()
    {
        UValue* value = getValueObject();
        if (value->isEnabled())
            value->setUserValue(value->getValue() ? 0 : 1);
        showState();
    }
    // The box shows its new state at once, not at the next paint of the dialog.
    void showState()
    {
        setName(((getValueObject()->getValue() ? "[x] " : "[ ] ") + title_).c_str());
        (void)UView::invalidate();
    }

    std::string title_;
};

// The label column: wider for the Japanese texts.
int32_t labelWidth() { return isLanguage("jp") ? 120 : 80; }
} // namespace

GPreferenceValue::GPreferenceValue(const char* name, int32_t kind, UValue* value, Callback callback, int32_t tag)
    : GPreference(name), value_(FRef<UValue>::adopt(value)), kind_(kind)
{
    makeValue(name);
    // The callback fills the value first, so the default is the program's state now.
    if (callback)
        setCallback(callback, tag);
    takeDefault();
}

GPreferenceValue::GPreferenceValue(UTranslatableString* title, int32_t kind, UValue* value)
    : GPreference(title), value_(FRef<UValue>::adopt(value)), kind_(kind)
{
    makeValue(getTitle());
    takeDefault();
}

void GPreferenceValue::makeValue(const char* name)
{
    if (!value_) {
        switch (kind_) {
        case kOnOff:
        case kButton:
            value_ = FRef<UValue>::adopt(new UValue);
            break;
        case kText:
            value_ = FRef<UValue>::adopt(new UStringValue(name));
            break;
        default:
            value_ = FRef<UValue>::adopt(new UIntValue(0, 1000));
            break;
        }
    }
}

void GPreferenceValue::takeDefault()
{
    default_ = FRef<UValue>::adopt(static_cast<UValue*>(value_->clone()));
    default_->setTarget(this, 10000);
}

GPreferenceValue::~GPreferenceValue()
{
    for (FRef<UValue>* value : {&value_, &default_, &edit_})
        if (*value) {
            (*value)->setTarget(nullptr, 0);
            value->reset();
        }
}

void GPreferenceValue::call(UValue* value, int32_t apply)
{
    if (callback_)
        callback_(this, value, apply);
}

void GPreferenceValue::setCallback(Callback callback, int32_t tag)
{
    callback_ = callback;
    value_->setTag(tag);
    call(value_.get(), 0);
}

void GPreferenceValue::restoreDefault()
{
    if (edit_ && kind_ != kButton)
        edit_->copyValue(default_.get());
}

void GPreferenceValue::apply()
{
    if (!edit_ || kind_ == kButton)
        return;
    value_->copyValue(edit_.get());
    call(value_.get(), 1);
}

void GPreferenceValue::closeView()
{
    if (edit_) {
        edit_->setTarget(nullptr, 0);
        edit_.reset();
    }
}

void GPreferenceValue::update(CmObject* sender, int32_t code)
{
    // Buttons act when pressed; other rows wait for Apply.
    if (sender && sender == edit_.get() && kind_ == kButton && code == 1) {
        call(edit_.get(), 1);
        return;
    }
    GPreference::update(sender, code);
}

UView* GPreferenceValue::createView(const URect& rect)
{
    if (!edit_) {
        edit_ = FRef<UValue>::adopt(static_cast<UValue*>(value_->clone()));
    }
    call(value_.get(), 0);
    edit_->setTarget(nullptr, 0);
    edit_->copyValue(value_.get());
    edit_->setTarget(this, 20000);

    UScheme* scheme = UScheme::getDialogScheme();
    const int32_t m = scheme ? scheme->getMetric(0) : 4;
    const int32_t label = labelWidth();
    const char* name = getTitle();
    const int32_t w = rect.getWidth(), h = rect.getHeight();
    switch (kind_) {
    case kOnOff:
        if (UControl* box = scheme ? scheme->createControl(UScheme::kCheckBox, rect, 0, edit_.get(), name) : nullptr)
            return box;
        return new OnOffBox(URect(rect.left, rect.top, rect.right, rect.top + (scheme ? scheme->getMetric(1) : 20)),
                            edit_.get(), name);
    case kText: {
        auto* edit = new UTextEdit(rect, 1, edit_.get(), name, 2 * label);
        if (unit_.getLength() > 0)
            edit->setUnitText(unit_.getText());
        return edit;
    }
    case kChoice:
        return new UOptionMenu(rect, 0x2001, edit_.get(), name, 2 * label);
    case kNumber: {
        auto* box = new UValueBox(rect, 1, edit_.get(), name, label);
        if (unit_.getLength() > 0)
            box->setUnitText(unit_.getText());
        return box;
    }
    case kSlider: {
        auto* view = new UView(rect, nullptr);
        view->addView(new ULabel(URect(0, 0, 20, h), gMin.getText(), 2, 1));
        if (scheme)
            if (UControl* slider = scheme->createControl(UScheme::kSlider, URect(20, 0, 2 * label - 6, h), 0, edit_.get(), nullptr))
                view->addView(slider);
        view->addView(new ULabel(URect(2 * label - 23, 0, 2 * label - 3, h), gMax.getText(), 1, 1));
        if (2 * label + 7 < w)
            view->addView(new ULabel(URect(2 * label + 7, 0, w, h), name, 1, 1));
        view->autoSize(0, 0);
        return view;
    }
    case kFramedSlider: {
        auto* frame = new UFrame(URect(0, 0, w, h), 3, name);
        URect inner(m, m, m + 2 * label, m + h);
        if (scheme)
            if (UControl* slider = scheme->createControl(UScheme::kSlider, inner, 0, edit_.get(), nullptr))
                frame->addView(slider);
        inner.offset(0, h);
        frame->addView(new UTextDisplay(inner, 0x202, edit_.get(), nullptr, -1));
        frame->autoSize(m, 0);
        auto* view = new UView(rect, nullptr);
        view->addView(frame);
        view->autoSize(0, 0);
        return view;
    }
    case kButton: {
        const int32_t width = scheme ? std::max(scheme->getMetric(2),
                                                UOffscreen::getTextWidthForFont(scheme->getFont(1), name) + 2 * m)
                                     : 80;
        const int32_t height = scheme ? scheme->getMetric(1) : 20;
        URect place(rect.left, rect.top, rect.left + width, rect.top + height);
        return scheme ? scheme->createControl(UScheme::kPushButton, place, 0, edit_.get(), name) : nullptr;
    }
    default:
        return nullptr;
    }
}

void GPreferenceValue::setDefaultsKey(const char* section, const char* key)
{
    GPreference::setDefaultsKey(section, key);
    FDefaults* store = FDefaultPool::get()->getSection(section, 0, true);
    if (!store)
        return;
    call(value_.get(), 0);
    CmCString text;
    if (isExactlyString(value_.get())) {
        value_->getText(text);
        store->setDefaultString(key, text.getText());
    } else if (isFloat(value_.get())) {
        store->setDefaultDouble(key, static_cast<UFloatValue*>(value_.get())->getFloatValue());
    } else {
        store->setDefaultInt(key, value_->getValue());
    }
}

void GPreferenceValue::saveDefaults()
{
    if (getSection().getLength() == 0 || getKey().getLength() == 0)
        return;
    call(value_.get(), 0);
    FDefaults* store = FDefaultPool::get()->getSection(getSection().getText(), 0, true);
    if (!store)
        return;
    const char* key = getKey().getText();
    CmCString text;
    if (isExactlyString(value_.get())) {
        value_->getText(text);
        store->setString(key, text.getText());
    } else if (isFloat(value_.get())) {
        store->setDouble(key, static_cast<UFloatValue*>(value_.get())->getFloatValue());
    } else {
        store->setInt(key, value_->getValue());
    }
}

void GPreferenceValue::loadDefaults()
{
    if (getSection().getLength() == 0 || getKey().getLength() == 0)
        return;
    FDefaults* store = FDefaultPool::get()->getSection(getSection().getText(), 0, false);
    if (!store)
        return;
    const char* key = getKey().getText();
    if (!callback_) {
        if (isExactlyString(value_.get())) {
            const char* text = store->getString(key);
            static_cast<UStringValue*>(value_.get())->assign(text ? text : "");
        } else if (isFloat(value_.get())) {
            static_cast<UFloatValue*>(value_.get())->setFloatValue(float(store->getDouble(key)));
        } else {
            value_->setValue(store->getInt(key));
        }
        return;
    }
    UValue* temporary = nullptr;
    if (isExactlyString(value_.get())) {
        const char* text = store->getString(key);
        temporary = new UStringValue(text ? text : "");
    } else {
        temporary = static_cast<UValue*>(value_->clone());
        temporary->setTarget(nullptr, 0);
        if (isFloat(value_.get()))
            static_cast<UFloatValue*>(temporary)->setFloatValue(float(store->getDouble(key)));
        else
            temporary->setValue(store->getInt(key));
    }
    temporary->setTag(value_->getTag());
    call(temporary, 1);
    temporary->release();
}

bool GPreferenceValue::store(FAttributes& attributes)
{
    if (edit_)
        return edit_->store(attributes) || true;
    call(value_.get(), 0);
    (void)value_->store(attributes);
    return true;
}

bool GPreferenceValue::restore(FAttributes& attributes)
{
    if (edit_) {
        (void)edit_->restore(attributes);
        return true;
    }
    (void)value_->restore(attributes);
    call(value_.get(), 1);
    return true;
}
