// Device Setup: building the dialog, showing a device's setup view, adding and removing devices,
// and storing the studio's setup when it closes.
#include "devices/ui/pstudiosetupdialog.h"

#include <algorithm>
#include <string>

#include "devices/pdevice.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/umultipane.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PStudioSetupDialog, 0)

namespace {
UTranslatableString gWindowName("Device Setup");
UTranslatableString gDevices("Devices");
UTranslatableString gSetupPage("Setup");
UTranslatableString gAddRemovePage("Add/Remove");
UTranslatableString gDeviceClasses("Device Classes");
UTranslatableString gAdd("Add");
UTranslatableString gResetAll("Reset All");
UTranslatableString gOnlyOne("The Studio can only have one \"%s\"!");
UTranslatableString gApply("Apply");
UTranslatableString gReset("Reset");
UTranslatableString gRemove("Remove");

constexpr const char* kDeviceCategory = "Device Class";
constexpr int32_t kDialogStyle = 8192;
constexpr int32_t kListStyle = 0x33012;
constexpr int32_t kListLeft = 220;
constexpr int32_t kPaneLeft = 225;
constexpr int32_t kSetupEditorKind = 101;
// Attachments: the lists and pages follow the dialog's size, the buttons its bottom right corner.
constexpr int32_t kAttachLeftColumn = 2560;
constexpr int32_t kAttachAll = 3840;
constexpr int32_t kAttachBottomRight = 3072;

int32_t gRememberedRow = -1;

// A translated text with %s replaced by the name: the translation itself is never a format.
std::string withName(const char* text, const char* name)
{
    std::string result = text ? text : "";
    if (const size_t at = result.find("%s"); at != std::string::npos)
        result.replace(at, 2, name ? name : "");
    return result;
}

bool isUserChange(UValue* value) { return value && value->getValue() != 0; }
} // namespace

int32_t PStudioSetupDialog::getRememberedRow() { return gRememberedRow; }

UControl* PStudioSetupDialog::addButton(UView* parent, const URect& rect, const char* title, int32_t tag)
{
    FRef<UValue> value = fAdopt(new UValue);
    auto* button = new UTextButton(rect, 0, value.get(), title);
    button->setAttachment(kAttachBottomRight);
    button->autoSize(0, 0);
    button->setTarget(this, tag);
    (void)parent->addView(button);
    return button;
}

PStudioSetupDialog::PStudioSetupDialog() : UModalDialog(URect(50, 50, 560, 400), kDialogStyle, "")
{
    PStudio& studio = PStudio::getInstance();
    studio.addDependent(this);
    setName(gWindowName.getText());
    UScheme* scheme = getScheme();
    const int32_t m0 = scheme->getMetric(0);
    const int32_t m1 = scheme->getMetric(1);
    const int32_t m2 = scheme->getMetric(2);
    const int32_t width = getWidth();
    const int32_t height = getHeight();

    deviceList_ = new UStringList(URect(m0, m0, kListLeft, height - m0), kListStyle, gDevices.getText());
    deviceList_->setAttachment(kAttachLeftColumn);
    deviceList_->setTarget(this, kDeviceList);
    addView(deviceList_);
    fillDeviceList();

    pane_ = new UMultiPane(URect(kPaneLeft, m0, width - m0, height - 2 * m0 - m1), 0);
    pane_->setAttachment(kAttachAll);
    addView(pane_);
    const int32_t pageWidth = pane_->getWidth();
    const int32_t pageHeight = pane_->getHeight();

    setupPage_ = new UView(URect(0, 0, pageWidth, pageHeight), gSetupPage.getText());
    setupPage_->setAttachment(kAttachAll);
    setupArea_ = new UView(URect(0, 0, pageWidth, pageHeight - m0 - m1), nullptr);
    setupArea_->setAttachment(kAttachAll);
    (void)setupPage_->addView(setupArea_);
    const URect bottomRight(pageWidth - m0 - m2, pageHeight - m0 - m1, pageWidth - m0, pageHeight - m0);
    applyButton_ = addButton(setupPage_, bottomRight, gApply.getText(), kApply);
    applyButton_->setEnabled(false);
    URect reset(bottomRight);
    reset.offset(-(applyButton_->getSize().getWidth() + m0), 0);
    (void)addButton(setupPage_, reset, gReset.getText(), kReset);
    (void)pane_->addView(setupPage_);

    addRemovePage_ = new UView(URect(0, 0, pageWidth, pageHeight), gAddRemovePage.getText());
    addRemovePage_->setAttachment(kAttachAll);
    classList_ = new UStringList(URect(m0, m0, pageWidth - m0, pageHeight - 2 * m0 - m1), kListStyle,
                                 gDeviceClasses.getText());
    classList_->setAttachment(kAttachAll);
    if (FComponentRegistry* registry = FComponentRegistry::get())
        for (int32_t i = 0; i < registry->countComponents(kDeviceCategory); ++i)
            classList_->addString(registry->getComponentName(kDeviceCategory, i));
    if (classList_->countStrings() > 0) {
        selectedClass_ = 0;
        classList_->selectRow(0);
    }
    classList_->setTarget(this, kClassList);
    (void)addRemovePage_->addView(classList_);
    (void)addButton(addRemovePage_, bottomRight, gAdd.getText(), kAdd);
    URect remove(bottomRight);
    remove.offset(-(m2 + m0), 0);
    (void)addButton(addRemovePage_, remove, gRemove.getText(), kRemove);
    (void)pane_->addView(addRemovePage_);

    const int32_t resetAllLeft = width - 3 * (m0 + m2);
    UControl* resetAll =
        addButton(this, URect(resetAllLeft, height - m0 - m1, resetAllLeft + m2, height - m0), gResetAll.getText(), kResetAll);
    // A long translation of "Reset All" must not reach under the pane: the dialog grows instead.
    const int32_t overlap = kPaneLeft - resetAll->getSize().left;
    if (overlap > 0) {
        URect moved(resetAll->getSize());
        moved.offset(overlap, 0);
        (void)resetAll->setSize(moved, false);
        grow(overlap, 0);
    }
    addOkCancelButtons(kOk, kCancel);

    showRememberedRow();
    modified_ = false;
}

PStudioSetupDialog::~PStudioSetupDialog()
{
    forgetEditor();
    PStudio& studio = PStudio::getInstance();
    studio.removeDependent(this);
    (void)studio.storeSetup();
    if (FDefaultPool* pool = FDefaultPool::get())
        (void)pool->saveAll();
}

void PStudioSetupDialog::fillDeviceList()
{
    if (!deviceList_)
        return;
    (void)deviceList_->removeAll();
    const PStudio& studio = PStudio::getInstance();
    for (int32_t i = 0; i < studio.countDevices(); ++i) {
        PDevice* device = studio.getDeviceAt(i);
        if (!(studio.getDeviceFlags(device) & PDeviceDescription::kHiddenInSetup))
            deviceList_->addString(device->getName().getText());
    }
}

void PStudioSetupDialog::forgetEditor()
{
    if (!editor_)
        return;
    editor_->removeDependent(this);
    // The setup area hands back the reference it held.
    if (setupArea_ && setupArea_->removeView(editor_))
        editor_->release();
    editor_ = nullptr;
}

bool PStudioSetupDialog::showDevice(PDevice* device)
{
    if (applyButton_)
        applyButton_->setEnabled(false);
    modified_ = false;
    forgetEditor();
    shownDevice_ = device;
    CmObject* made = device ? device->createEditor(kSetupEditorKind) : nullptr;
    editor_ = dynamic_cast<UView*>(made);
    if (!editor_) {
        if (made)
            made->release();
        return true;
    }
    editor_->setAttachment(kAttachAll);
    const int32_t m = getScheme()->getMetric(0);
    const URect size = editor_->getSize();
    grow(size.getWidth() + 2 * m - setupArea_->getWidth(), size.getHeight() + 2 * m - setupArea_->getHeight());
    (void)editor_->setSize(URect(m, m, m + size.getWidth(), m + size.getHeight()), false);
    editor_->addDependent(this);
    (void)setupArea_->addView(editor_);
    invalidate();
    return true;
}

bool PStudioSetupDialog::setSelectedClass(int32_t index)
{
    selectedClass_ = index;
    return true;
}

void PStudioSetupDialog::grow(int32_t dx, int32_t dy)
{
    dx = std::max(dx, 0);
    dy = std::max(dy, 0);
    if (dx < 1 && dy < 1)
        return;
    (void)setClientSize(UPoint(getWidth() + dx, getHeight() + dy));
    // The page that is not shown is not laid out with the dialog: it follows by hand.
    for (UView* page : {addRemovePage_, setupPage_}) {
        if (!page || page->isVisible())
            continue;
        URect size(page->getSize());
        size.right += dx;
        size.bottom += dy;
        (void)page->setSize(size, false);
    }
}

void PStudioSetupDialog::addSelectedClass()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (selectedClass_ < 0 || !registry)
        return;
    PStudio& studio = PStudio::getInstance();
    const char* name = registry->getComponentName(kDeviceCategory, selectedClass_);
    const int32_t cardinality = name ? registry->getCardinality(kDeviceCategory, selectedClass_) : 1;
    if (cardinality == 1 && studio.findDevice(name)) {
        (void)UAlert::show(withName(gOnlyOne.getText(), name).c_str());
    } else if (name) {
        CmObject* made = registry->createInstanceAt(&studio, kDeviceCategory, selectedClass_);
        if (auto* device = dynamic_cast<PDevice*>(made))
            (void)studio.addDevice(device, 0);
        else if (made)
            made->release();
    }
    fillDeviceList();
}

void PStudioSetupDialog::removeSelectedDevices()
{
    PStudio& studio = PStudio::getInstance();
    gRememberedRow = deviceList_->getSelection();
    std::vector<std::string> names;
    for (int32_t row = 0; row < deviceList_->countStrings(); ++row)
        if (deviceList_->isRowSelected(row))
            names.emplace_back(deviceList_->getString(row));
    for (const std::string& name : names) {
        (void)showDevice(nullptr);
        (void)studio.removeDevice(studio.findDevice(name.c_str()));
    }
    fillDeviceList();
    showRememberedRow();
}

// The row chosen last time, as far as the list shows it now (it may have fewer rows).
void PStudioSetupDialog::showRememberedRow()
{
    if (gRememberedRow >= deviceList_->countStrings())
        gRememberedRow = deviceList_->countStrings() - 1;
    if (gRememberedRow < 0)
        return;
    const int32_t row = gRememberedRow;
    deviceList_->selectRow(row);
    (void)showDevice(PStudio::getInstance().findDevice(deviceList_->getString(row)));
}

void PStudioSetupDialog::update(CmObject* sender, int32_t code)
{
    if (editor_ && sender == editor_) {
        if (code == 2) {
            editor_->removeDependent(this);
            editor_ = nullptr; // it is going: nothing of it may be touched
        } else {
            if (applyButton_)
                applyButton_->setEnabled(true);
            modified_ = true;
        }
        return;
    }
    auto* value = fCast<UValue>(sender);
    if (!value)
        return;
    PStudio& studio = PStudio::getInstance();
    switch (value->getTag()) {
    case kOk:
        if (!isUserChange(value))
            return;
        if (editor_ && modified_) {
            FMessage apply("Apply");
            (void)editor_->handleMessage(apply);
        }
        close();
        return;
    case kCancel:
        if (isUserChange(value))
            close();
        return;
    case kResetAll:
        if (isUserChange(value)) {
            // Devices that reopen may close windows of their own while the dialog runs.
            UWindow::setCloseDuringModal(true);
            (void)studio.resetDevices();
            UWindow::setCloseDuringModal(false);
        }
        return;
    case kApply:
        if (isUserChange(value) && editor_) {
            FMessage apply("Apply");
            (void)editor_->handleMessage(apply);
            applyButton_->setEnabled(false);
            modified_ = false;
        }
        return;
    case kReset:
        if (isUserChange(value) && shownDevice_) {
            UWindow::setCloseDuringModal(true);
            (void)shownDevice_->reopenPorts();
            UWindow::setCloseDuringModal(false);
        }
        return;
    case kAdd:
        if (isUserChange(value))
            addSelectedClass();
        return;
    case kRemove:
        if (isUserChange(value))
            removeSelectedDevices();
        return;
    case kDeviceList:
        if (value->getValue() >= 0 && value->getValue() < deviceList_->countStrings()) {
            gRememberedRow = value->getValue();
            (void)showDevice(studio.findDevice(deviceList_->getString(gRememberedRow)));
        }
        return;
    case kClassList:
        if (value->getValue() >= 0)
            selectedClass_ = value->getValue();
        return;
    default:
        UModalDialog::update(sender, code);
    }
}
