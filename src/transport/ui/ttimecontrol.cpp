// The time control: field layout of the display formats, typing, keys, stepping, mouse modes,
// the wheel and drawing.
#include "transport/ui/ttimecontrol.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/ustringvalue.h"
#include "transport/ttimedomain.h"
#include "transport/ttimeobject.h"

OX_REGISTER_CLASS(TTimeControl, 0)

namespace {
int32_t gCurrentField = 0;
UModalDialog* gPopup = nullptr;
UTranslatableString gAdd("Add");
UTranslatableString gSubtract("Subtract");
// Cursors over the upper and lower zones in the text-input mouse mode.
constexpr int32_t kStepUpCursor = 20;
constexpr int32_t kStepDownCursor = 19;

// Digits and separators of the fields of each format index (0 to 10).
struct FieldLayout {
    int32_t count;
    int32_t digits[5];
    char separators[5];
};
const FieldLayout kLayouts[11] = {
    {4, {4, 2, 2, 3, 0}, {'.', '.', '.', 0, 0}},     // Bars+Beats
    {4, {2, 2, 2, 3, 0}, {':', ':', '.', 0, 0}},     // Seconds
    {5, {2, 2, 2, 2, 2}, {':', ':', ':', ':', 0}},   // 24 fps
    {5, {2, 2, 2, 2, 2}, {':', ':', ':', ':', 0}},   // 25 fps
    {5, {2, 2, 2, 2, 2}, {':', ':', ':', ':', 0}},   // 29.97 fps
    {5, {2, 2, 2, 2, 2}, {':', ':', ':', ':', 0}},   // 30 fps
    {5, {2, 2, 2, 2, 2}, {':', ':', ';', ':', 0}},   // 29.97 dfps
    {5, {2, 2, 2, 2, 2}, {':', ':', ';', ':', 0}},   // 30 dfps
    {2, {6, 2, 0, 0, 0}, {'\'', 0, 0, 0, 0}},        // 16mm film
    {3, {6, 2, 1, 0, 0}, {'\'', ':', 0, 0, 0}},      // 35mm film
    {1, {8, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},           // Samples
};

// Framework key numbers.
constexpr uint8_t kBack = 1, kReturn = 4, kEsc = 6, kLeftArrow = 11, kUpArrow = 12, kRightArrow = 13,
                  kDownArrow = 14, kEnter = 19, kPad0 = 24, kPad9 = 33, kPadPlus = 35, kPadMinus = 37,
                  kPadDot = 38;

void pause(int32_t milliseconds)
{
    // Lets paint and timer messages through while a mouse button repeats a step.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (UController* controller = UController::get())
            controller->processMessage();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
} // namespace

TTimeControl::TTimeControl() { setWantsFocus(true); }

TTimeControl::TTimeControl(const URect& size, TTimeValue* value, const char* name) : UView(size, name)
{
    setWantsFocus(true);
    setValue(value);
}

TTimeControl::TTimeControl(const TTimeControl& other)
    : UView(other), editText_(other.editText_), typedCount_(other.typedCount_), fieldMode_(other.fieldMode_),
      barOnly_(other.barOnly_), fontSize_(other.fontSize_), bold_(other.bold_)
{
    setValue(other.value_.get());
}

TTimeControl::~TTimeControl()
{
    if (textEntry_)
        textEntry_->deactivate();
    textEntry_.reset();
    entryText_.reset();
    popupValue_.reset();
    setValue(nullptr);
}

UModalDialog* TTimeControl::getPopup() { return gPopup; }

bool TTimeControl::isTextEntryOpen() const { return textEntry_ && textEntry_->isOpen(); }

void TTimeControl::openTextEntry()
{
    if (!value_ || !value_->isEnabled() || isTextEntryOpen())
        return;
    leaveFieldMode();
    if (!entryText_) {
        entryText_ = FRef<UStringValue>::adopt(new UStringValue);
        entryText_->setTarget(this, 0);
    }
    entryText_->setString(getText().c_str());
    textEntry_ = std::make_unique<UTextEditCell>();
    textEntry_->init(this, entryText_.get());
    UFont font = getScheme()->getFont(0);
    font.setSize(fontSize_);
    textEntry_->activate(font, UBrush(UColor(0x1a00, 0x2000, 0x2600)), 1);
}

void TTimeControl::closeTextEntry()
{
    if (!textEntry_)
        return;
    // The cell hands its text to the entry value, whose change reaches update.
    std::unique_ptr<UTextEditCell> cell = std::move(textEntry_);
    cell->deactivate();
    invalidate();
}

void TTimeControl::leaveFieldMode()
{
    if (!fieldMode_)
        return;
    fieldMode_ = false;
    editText_.clear();
    invalidate();
}

void TTimeControl::copyTime()
{
    if (!value_)
        return;
    UClipboard& clipboard = UClipboard::instance();
    clipboard.removeAll();
    FRef<TTimeObject> time = FRef<TTimeObject>::adopt(new TTimeObject(value_->getTime()));
    clipboard.addObject(time.get());
}

bool TTimeControl::pasteTime()
{
    if (!value_ || !value_->isEnabled())
        return false;
    auto* time = fCast<TTimeObject>(
        UClipboard::instance().getObject(UDataPackage::kObject, 0, nullptr, TTimeObject::kClassName));
    if (!time)
        return false;
    value_->setTimeAndReport(time->getTime());
    if (fieldMode_) {
        fieldMode_ = false;
        editText_ = getText();
        fieldMode_ = true;
    }
    invalidate();
    return true;
}

namespace {
// The first time a drag carries, or null.
TTimeObject* draggedTime(UDragPack* pack)
{
    for (int32_t i = 0; pack && i < pack->countItems(); ++i)
        if (auto* time = fCast<TTimeObject>(pack->getObject(i, TTimeObject::kClassName)))
            return time;
    return nullptr;
}
} // namespace

bool TTimeControl::onDragEnter(UDragPack* pack, const UPoint&)
{
    return value_ && value_->isEnabled() && draggedTime(pack);
}

bool TTimeControl::onDrop(const UPoint&, UDragPack* pack)
{
    TTimeObject* time = draggedTime(pack);
    if (!time || !value_ || !value_->isEnabled())
        return false;
    value_->setTimeAndReport(time->getTime());
    invalidate();
    return true;
}

void TTimeControl::openPopup(bool add)
{
    if (gPopup || !value_)
        return;
    UPoint place(-3, -(getHeight() + 25));
    localToScreen(place);
    const URect rect(place.x, place.y, place.x + getWidth(), place.y + getHeight());
    FRef<TTimeControl> keep = FRef<TTimeControl>::retain(this);
    auto* dialog = new UModalDialog(rect, 0, add ? gAdd.getText() : gSubtract.getText());
    gPopup = dialog;
    popupAdds_ = add;
    popupValue_ = FRef<TTimeValue>::adopt(new TTimeValue(value_->getDisplayDomain()));
    popupValue_->setTarget(this, add ? 1 : 0);
    auto* control = new TTimeControl(URect(0, 0, getWidth(), getHeight()), popupValue_.get(), nullptr);
    control->setFont(fontSize_, bold_);
    dialog->addView(control);
    dialog->setFocusView(control);
    dialog->runModal();
    dialog->release();
    gPopup = nullptr;
    if (popupValue_) {
        popupValue_->setTarget(nullptr, 0);
        popupValue_.reset();
    }
    if (UController* controller = UController::get())
        controller->setFocusView(this);
}

void TTimeControl::applyPopupTime(const TTime& offset)
{
    if (!value_)
        return;
    TTime time = value_->getTime();
    if (popupAdds_)
        time.add(offset);
    else
        time.subtract(offset);
    value_->setTimeAndReport(time);
    if (fieldMode_) {
        fieldMode_ = false;
        editText_ = getText();
        fieldMode_ = true;
    }
    if (gPopup)
        gPopup->close();
}

void TTimeControl::setValue(TTimeValue* value)
{
    if (value == value_.get())
        return;
    if (value_)
        value_->removeDependent(this);
    value_ = FRef<TTimeValue>::retain(value);
    if (value_)
        value_->addDependent(this);
    invalidate();
}

int32_t TTimeControl::getCurrentField() { return gCurrentField; }

int32_t TTimeControl::formatKind() const
{
    const int32_t kind = value_ ? value_->getDisplayDomain().getKind() : TTimeDomain::kSeconds;
    return kind >= 0 && kind <= 10 ? kind : TTimeDomain::kSeconds;
}

int32_t TTimeControl::countFields() const
{
    const int32_t kind = formatKind();
    int32_t count = kLayouts[kind].count;
    if (kind >= 2 && kind <= 7 && !(TTimeValue::getDisplayOptions() & TTimeValue::kShowSubframes))
        --count;
    return count;
}

int32_t TTimeControl::getFieldDigits(int32_t field) const
{
    return field >= 0 && field < 5 ? kLayouts[formatKind()].digits[field] : 0;
}

char TTimeControl::separatorAfter(int32_t field) const
{
    return field >= 0 && field < 5 ? kLayouts[formatKind()].separators[field] : 0;
}

void TTimeControl::getFieldSpan(const std::string& text, int32_t field, int32_t& start, int32_t& end) const
{
    int32_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    for (int32_t i = 0; i < field; ++i)
        at += getFieldDigits(i) + 1;
    const int32_t length = int32_t(text.size());
    start = std::min(at, length);
    end = std::min(at + getFieldDigits(field), length);
}

std::string TTimeControl::getText() const
{
    if (fieldMode_)
        return editText_;
    if (!value_)
        return "";
    CmCString text;
    value_->getText(text);
    return text.getText() ? text.getText() : "";
}

bool TTimeControl::setText(const char* text)
{
    if (!value_ || !value_->isEnabled())
        return false;
    return value_->fromText(text);
}

int32_t TTimeControl::fieldAtPoint(const UPoint& where)
{
    UDrawPort port(this);
    UFont font = getScheme()->getFont(0);
    font.setSize(fontSize_);
    port.setFont(font);
    const std::string text = getText();
    const int32_t origin = 3;
    std::string pattern = !text.empty() && text[0] == '-' ? "-" : "";
    const int32_t count = countFields();
    for (int32_t i = 0; i < count; ++i) {
        pattern.append(size_t(getFieldDigits(i)), '0');
        if (char separator = separatorAfter(i))
            pattern.push_back(separator);
        if (origin + port.getTextWidth(pattern.c_str()) > where.x)
            return i;
    }
    return std::max(0, count - 1);
}

void TTimeControl::selectField(int32_t field)
{
    if (field != gCurrentField) {
        field = std::max(0, std::min(field, countFields() - 1));
        gCurrentField = field;
        if (field != 0)
            barOnly_ = false;
    }
    typedCount_ = 0;
    invalidate();
}

void TTimeControl::beginFieldMode()
{
    gCurrentField = 0;
    fieldMode_ = false;
    editText_ = getText();
    fieldMode_ = countFields() >= 2;
    typedCount_ = 0;
    barOnly_ = true;
}

void TTimeControl::onFocusGained()
{
    if (!value_ || !value_->isEnabled() || isTextEntryOpen())
        return;
    if (countFields() < 2) {
        gCurrentField = 0;
        openTextEntry();
        return;
    }
    beginFieldMode();
    invalidate();
}

void TTimeControl::onFocusLost()
{
    if (textEntry_)
        closeTextEntry();
    if (fieldMode_)
        endEditing(true);
}

void TTimeControl::endEditing(bool commit)
{
    if (!fieldMode_)
        return;
    fieldMode_ = false;
    const std::string typed = editText_;
    editText_.clear();
    if (commit && value_ && value_->isEnabled() && typed != getText())
        setText(typed.c_str());
    invalidate();
}

void TTimeControl::removed(UView* parent)
{
    if (fieldMode_)
        endEditing(true);
    UView::removed(parent);
}

void TTimeControl::typeDigit(int32_t digit)
{
    int32_t start = 0;
    int32_t end = 0;
    getFieldSpan(editText_, gCurrentField, start, end);
    std::string field = editText_.substr(size_t(start), size_t(end - start));
    if (field.empty())
        return;
    if (typedCount_ == 0)
        field.assign(field.size() - 1, '0');
    else
        field.erase(0, 1);
    field.push_back(char('0' + digit));
    ++typedCount_;
    editText_.replace(size_t(start), size_t(end - start), field);
    if (typedCount_ >= getFieldDigits(gCurrentField)) {
        if (gCurrentField + 1 < countFields())
            selectField(gCurrentField + 1);
        typedCount_ = 0;
    }
    invalidate();
}

void TTimeControl::typeBack()
{
    int32_t start = 0;
    int32_t end = 0;
    getFieldSpan(editText_, gCurrentField, start, end);
    std::string field = editText_.substr(size_t(start), size_t(end - start));
    if (field.empty())
        return;
    field.pop_back();
    field.insert(field.begin(), '0');
    if (typedCount_ > 0)
        --typedCount_;
    editText_.replace(size_t(start), size_t(end - start), field);
    invalidate();
}

void TTimeControl::stepField(int32_t field, int32_t count, bool report)
{
    if (count == 0 || !value_ || !value_->isEnabled())
        return;
    field = std::min(field, countFields() - 1);
    const TTimeDomain domain = value_->getDisplayDomain();
    // The fields of the typed text, when editing, else of the value.
    TTimeValue parsed(domain, true);
    parsed.setAbsolute(value_->isAbsolute());
    if (!fieldMode_ || !parsed.fromText(editText_.c_str()))
        parsed.setTime(value_->getTime());
    TTime time(domain, parsed.getTime().getValueIn(domain));
    if (kLayouts[formatKind()].count == 1) {
        time.setValue(time.getValue() + count);
    } else {
        const bool negative = time.getValue() < 0;
        if (negative)
            time.setValue(-time.getValue());
        int64_t fields[TTimeFieldFormat::kMaxFields] = {};
        time.splitFields(fields);
        fields[field] += negative ? -count : count;
        const double joined = time.joinFields(fields);
        time.setValue(negative ? -joined : joined);
    }
    TTime minimum;
    TTime maximum;
    value_->getMinimumTime(minimum);
    value_->getMaximumTime(maximum);
    if (time.isBefore(minimum))
        time = TTime(domain, minimum.getValueIn(domain));
    else if (time.isAfter(maximum))
        time = TTime(domain, maximum.getValueIn(domain));
    if (report)
        value_->setTimeAndReport(time);
    else
        value_->setTime(time);
    if (!report || fieldMode_) {
        const bool editing = fieldMode_;
        fieldMode_ = false;
        editText_ = getText();
        fieldMode_ = editing;
        invalidate();
    }
}

void TTimeControl::commitEdit()
{
    if (!value_ || !fieldMode_)
        return;
    TTimeValue parsed(value_->getDisplayDomain(), false);
    parsed.setAbsolute(value_->isAbsolute());
    if (parsed.fromText(editText_.c_str()))
        value_->setTimeAndReport(parsed.getTime());
}

bool TTimeControl::onKeyDown(const UKeyCode& key)
{
    if (isTextEntryOpen())
        return textEntry_->handleKey(key);
    if (!fieldMode_ || !value_)
        return false;
    const bool ctrl = (key.modifiers & UKeyCode::kCtrl) != 0;
    if (ctrl) {
        switch (key.character) {
        case 'c':
        case 'C': copyTime(); return true;
        case 'v':
        case 'V': pasteTime(); return true;
        case 'a':
        case 'A':
        case 'x':
        case 'X': return true;
        default: break;
        }
    }
    if (!ctrl && key.character >= '0' && key.character <= '9') {
        typeDigit(key.character - '0');
        return true;
    }
    if (key.code >= kPad0 && key.code <= kPad9) {
        typeDigit(key.code - kPad0);
        return true;
    }
    switch (key.code) {
    case kBack: typeBack(); return true;
    case kRightArrow:
    case kPadDot: selectField(gCurrentField + 1); return true;
    case kLeftArrow: selectField(gCurrentField - 1); return true;
    case kUpArrow: stepField(gCurrentField, 1, true); return true;
    case kDownArrow: stepField(gCurrentField, -1, true); return true;
    case kPadPlus:
    case kPadMinus:
        if (ctrl)
            stepField(gCurrentField, key.code == kPadPlus ? 1 : -1, true);
        else if (!gPopup)
            openPopup(key.code == kPadPlus);
        return true;
    case kReturn:
    case kEnter:
        if (gPopup && getWindow() == gPopup) {
            // The popup's own control: its time is committed, which applies it and closes it.
            endEditing(true);
            if (gPopup)
                gPopup->close();
            return true;
        }
        if (barOnly_ && gCurrentField == 0 && formatKind() == TTimeDomain::kMusical) {
            // A bar number typed alone gives the start of that bar.
            for (int32_t field = 1; field <= 3; ++field) {
                int32_t start = 0;
                int32_t end = 0;
                getFieldSpan(editText_, field, start, end);
                editText_.replace(size_t(start), size_t(end - start), field == 3 ? "000" : "01");
            }
        }
        endEditing(true);
        return true;
    case kEsc:
        endEditing(false);
        if (gPopup && getWindow() == gPopup)
            gPopup->close();
        return true;
    default: break;
    }
    switch (key.character) {
    case ',':
    case '.':
    case ':':
    case ';': selectField(gCurrentField + 1); return true;
    case 'a':
    case 'c':
    case 'v':
    case 'x': return true;
    default: return false;
    }
}

bool TTimeControl::onKeyUp(const UKeyCode& key)
{
    return isTextEntryOpen() ? textEntry_->onKeyUp(key) : true;
}

int32_t TTimeControl::zoneOf(const UPoint& where) const
{
    const int32_t h = getHeight();
    if (where.y <= h / 4)
        return 1;
    if (where.y >= h - h / 4)
        return -1;
    return 0;
}

void TTimeControl::repeatSteps(int32_t count, int32_t firstDelay, int32_t secondDelay, int32_t laterDelay)
{
    UController* controller = UController::get();
    FRef<TTimeControl> keep = FRef<TTimeControl>::retain(this);
    stepField(gCurrentField, count, true);
    int32_t delay = firstDelay;
    int32_t steps = 1;
    while (controller && controller->getMouseButtons() != 0) {
        pause(delay);
        if (getRetainCount() == 1 || controller->getMouseButtons() == 0)
            return;
        stepField(gCurrentField, count, true);
        delay = ++steps == 2 ? secondDelay : laterDelay;
    }
}

bool TTimeControl::onMouseDown(const UPoint& where)
{
    if (isTextEntryOpen())
        return textEntry_->onMouseDown(where);
    if (!value_ || !value_->isEnabled())
        return true;
    const int32_t zone = zoneOf(where);
    if (countFields() < 2 && zone == 0) {
        openTextEntry();
        return true;
    }
    if (!fieldMode_)
        beginFieldMode();
    const int32_t mode = UValueBox::getMouseMode();
    UController* controller = UController::get();
    const int32_t button = controller ? controller->getClickButton() : 1;
    if (mode == 1 && button == 4 && controller)
        controller->setFocusView(this);
    selectField(fieldAtPoint(where));
    if (zone == 0 && controller && controller->detectDoubleClick()) {
        openTextEntry();
        return true;
    }
    if (mode == 1) {
        repeatSteps(button == 4 ? 1 : -1, 300, 100, 30);
        commitEdit();
    } else if (mode == 2) {
        dragging_ = true;
        dragStepped_ = false;
        dragY_ = where.y;
        dragAccumulator_ = 0;
    } else if (zone != 0) {
        repeatSteps(zone, 300, 100, 100);
        commitEdit();
    } else if (controller && controller->detectDrag()) {
        // The pack takes over the time object.
        UDragPack pack(new TTimeObject(value_->getTime()), this, 0);
        pack.doDragDrop();
    }
    invalidate();
    return true;
}

bool TTimeControl::onMouseMove(const UPoint& where)
{
    if (isTextEntryOpen())
        return textEntry_->onMouseMove(where);
    if (!dragging_ && UValueBox::getMouseMode() == 0 && value_ && value_->isEnabled()) {
        if (UController* controller = UController::get()) {
            const int32_t zone = zoneOf(where);
            controller->setCursor(UCursor::get(zone > 0 ? kStepUpCursor : zone < 0 ? kStepDownCursor : 0), this);
        }
        return false;
    }
    if (!dragging_ || where.y == dragY_)
        return dragging_;
    dragAccumulator_ += dragY_ - where.y;
    dragY_ = where.y;
    if (!dragStepped_) {
        stepField(gCurrentField, dragAccumulator_ > 0 ? 1 : -1, true);
        dragStepped_ = true;
        dragAccumulator_ = 0;
    } else if (const int32_t steps = dragAccumulator_ / 3) {
        stepField(gCurrentField, steps, true);
        dragAccumulator_ -= steps * 3;
    }
    return true;
}

bool TTimeControl::onMouseUp(const UPoint&)
{
    if (dragging_) {
        dragging_ = false;
        commitEdit();
    }
    return true;
}

int32_t TTimeControl::handleMessage(FMessage& message)
{
    if (!message.isName("Wheel"))
        return UView::handleMessage(message);
    if (value_ && value_->isEnabled()) {
        if (!fieldMode_)
            beginFieldMode();
        stepField(gCurrentField, message.getInt("Distance") < 0 ? -1 : 1, true);
    }
    return 1;
}

void TTimeControl::update(CmObject* sender, int32_t code)
{
    if (sender && sender == entryText_.get() && code == 1) {
        setText(entryText_->getString().getText());
        invalidate();
        return;
    }
    if (sender && sender == popupValue_.get() && code == 1) {
        applyPopupTime(popupValue_->getTime());
        return;
    }
    if (sender == value_.get() && code == 1) {
        invalidate();
        return;
    }
    if (sender == value_.get() && code == 2) {
        (void)value_.release(); // the value is going away: its end took the reference already
        return;
    }
    UView::update(sender, code);
}

bool TTimeControl::draw(const URect& update)
{
    if (isTextEntryOpen() && textEntry_->draw(update))
        return true;
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    port.setBrush(UBrush(UColor(0x1a00, 0x2000, 0x2600)));
    port.fillRect(area);
    UFont font = getScheme()->getFont(0);
    font.setSize(fontSize_);
    if (bold_)
        font.addStyle(UFont::kBold);
    font.setColor(UColor(0xd000, 0xf000, 0xd800));
    port.setFont(font);
    const std::string text = getText();
    const int32_t origin = 3;
    port.drawText(text.c_str(), URect(origin, 0, area.right, area.bottom), 1, 0);
    if (fieldMode_ && hasFocus()) {
        int32_t start = 0;
        int32_t end = 0;
        getFieldSpan(text, gCurrentField, start, end);
        const int32_t left = origin + port.getTextWidth(text.substr(0, size_t(start)).c_str());
        const int32_t right = origin + port.getTextWidth(text.substr(0, size_t(end)).c_str());
        port.invertRect(URect(left, 0, right, area.bottom));
    }
    return true;
}
