// The time display device (settings, panel registration) and its window (showing the position,
// fitting the font, the format menu).
#include "transport/ui/ttimedisplay.h"
#include "transport/ui/ttimedisplaysetup.h"

#include <cstdio>

#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uscheme.h"
#include "transport/tgtransport.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(TimeDisplayDevice, 0)
OX_REGISTER_CLASS(TimeDisplayWindow, 0)

namespace {
constexpr const char* kName = "Time Display";
constexpr const char* kWindowSection = "TimeDisplayWindow";
UTranslatableString gTimeFormat("Time Format");

int32_t settingOr(const std::string& section, const char* key, int32_t fallback)
{
    int32_t value = fallback;
    PStudio::getSettingValue(section.c_str(), key, value);
    return value;
}

int32_t transportFormat()
{
    TGTransport* transport = TGTransport::get();
    return transport ? transport->getDisplayDomain().getKind() : TTimeDomain::kSeconds;
}
} // namespace

// ---- Device ----

TimeDisplayDevice::TimeDisplayDevice() : PDevice(kName)
{
    PStudio& studio = PStudio::getInstance();
    std::string name = kName;
    int32_t counter = 2;
    CmCString panel;
    for (int32_t i = 0; i < studio.countPanels(); ++i)
        if (studio.getPanelName(i, panel) && panel.compare(name.c_str()) == 0) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, " %d", counter++);
            name = std::string(kName) + suffix;
            i = -1;
        }
    panelName_ = name;
    (void)studio.registerPanel(panelName_.c_str(), &TimeDisplayDevice::createPanel, this);
}

TimeDisplayDevice::TimeDisplayDevice(const TimeDisplayDevice& other) : PDevice(other), panelName_(other.panelName_)
{
    (void)PStudio::getInstance().registerPanel(panelName_.c_str(), &TimeDisplayDevice::createPanel, this);
}

TimeDisplayDevice::~TimeDisplayDevice()
{
    (void)PStudio::getInstance().unregisterPanel(panelName_.c_str(), &TimeDisplayDevice::createPanel);
    changed(2);
}

CmObject* TimeDisplayDevice::createEditor(int32_t kind)
{
    if (kind == 0)
        return new TimeDisplayWindow(this);
    return kind == 101 ? new TimeDisplaySetupView(this) : nullptr;
}

CmObject* TimeDisplayDevice::createPanel(void* device)
{
    return static_cast<TimeDisplayDevice*>(device)->createEditor(0);
}

std::string TimeDisplayDevice::sectionOf(const char* name)
{
    std::string section;
    for (const char* c = name ? name : ""; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == '%' || byte == '/' || byte == '\\') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            section += escaped;
        } else {
            section += *c;
        }
    }
    return section;
}

int32_t TimeDisplayDevice::getTextColor() const { return settingOr(getSection(), "textColor", 1); }
int32_t TimeDisplayDevice::getBackColor() const { return settingOr(getSection(), "backColor", 0); }
int32_t TimeDisplayDevice::getTimeFormat() const { return settingOr(getSection(), "timeFormat", transportFormat()); }

void TimeDisplayDevice::setTimeFormat(int32_t format)
{
    PStudio::setSettingValue(getSection().c_str(), "timeFormat", format);
}

// ---- Window ----

TimeDisplayWindow::TimeDisplayWindow() : UPanel(URect(0, 0, 300, 80), 0x30FF, kName) {}

TimeDisplayWindow::TimeDisplayWindow(TimeDisplayDevice* device)
    : UPanel(URect(0, 0, 300, 80), 0x30FF, device ? device->getName().getText() : kName), device_(device)
{
    if (device_)
        device_->addDependent(this);
    int32_t width = 300;
    int32_t height = 80;
    PStudio::getSettingValue(kWindowSection, "Width", width);
    PStudio::getSettingValue(kWindowSection, "Height", height);
    setSizeLimits(URect(130, 25, 550, 110));
    setMaxSize(URect(50, 200, 550, 280));
    setClientSize(UPoint(width, height));
    showPosition();
    show();
    if (TTransportDevice* transport = TTransportDevice::get())
        transport->addLocateClient(this);
}

TimeDisplayWindow::TimeDisplayWindow(const TimeDisplayWindow& other)
    : UPanel(other), device_(nullptr), text_(other.text_), fontSize_(other.fontSize_)
{
}

TimeDisplayWindow::~TimeDisplayWindow()
{
    if (device_)
        device_->removeDependent(this);
    PStudio::setSettingValue(kWindowSection, "Width", getWidth());
    PStudio::setSettingValue(kWindowSection, "Height", getHeight());
    if (TTransportDevice* transport = TTransportDevice::get())
        transport->removeLocateClient(this);
}

void TimeDisplayWindow::showPosition()
{
    TGTransport* transport = TGTransport::get();
    setTime(transport ? transport->getPositionTime() : TTime(TTimeDomain::seconds(), 0.0));
}

void TimeDisplayWindow::setTime(const TTime& time)
{
    const int32_t format = device_ ? device_->getTimeFormat() : transportFormat();
    TTimeValue shown(TTimeDomainValue::domainOfKind(format));
    shown.setTime(time);
    CmCString text;
    shown.toText(text);
    const std::string next = text.getText() ? text.getText() : "";
    if (next == text_)
        return;
    text_ = next;
    fitFont();
    invalidate();
}

void TimeDisplayWindow::fitFont()
{
    UDrawPort port(this);
    UFont font = getScheme()->getFont(0);
    int32_t size = getHeight();
    font.setSize(size);
    port.setFont(font);
    while (port.getTextWidth(text_.c_str()) > getWidth() && size >= 12) {
        font.setSize(--size);
        port.setFont(font);
    }
    fontSize_ = size;
}

bool TimeDisplayWindow::draw(const URect&)
{
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    port.setBrush(UBrush(UColor(device_ ? device_->getBackColor() : 0)));
    port.fillRect(area);
    UFont font = getScheme()->getFont(0);
    font.setSize(fontSize_);
    font.setColor(UColor(device_ ? device_->getTextColor() : 1));
    port.setFont(font);
    port.drawText(text_.c_str(), area, 0, 0);
    return true;
}

void TimeDisplayWindow::sizeChanged(const URect& oldClientRect)
{
    UPanel::sizeChanged(oldClientRect);
    if (oldClientRect.getWidth() != getWidth() || oldClientRect.getHeight() != getHeight()) {
        fitFont();
        invalidate();
    }
}

void TimeDisplayWindow::chooseFormat(int32_t listIndex)
{
    if (device_ && listIndex >= 0 && listIndex < TimeDisplayDevice::kFormatCount)
        device_->setTimeFormat(TimeDisplayDevice::formatOf(listIndex));
    showPosition();
}

bool TimeDisplayWindow::onMouseDown(const UPoint& where)
{
    UController* controller = UController::get();
    if (!controller || controller->getClickButton() != 4)
        return UPanel::onMouseDown(where);
    UMenu menu(gTimeFormat.getText(), 128);
    for (int32_t i = 0; i < TimeDisplayDevice::kFormatCount; ++i)
        menu.addItem(TTimeDomainValue::getFormatName(TimeDisplayDevice::formatOf(i)), i + 1);
    UPoint at = where;
    localToScreen(at);
    const int32_t current = device_ ? TimeDisplayDevice::listIndexOf(device_->getTimeFormat()) : -1;
    int32_t tag = 0;
    if (menu.popup(at, current, &tag) >= 0 && tag > 0)
        chooseFormat(tag - 1);
    else
        showPosition();
    return true;
}

int32_t TimeDisplayWindow::handleMessage(FMessage& message)
{
    if (message.isName("Locate")) {
        if (auto* at = fCast<TTimeValue>(message.getObject("Time")))
            setTime(at->getTime());
        return 1;
    }
    return UPanel::handleMessage(message);
}

void TimeDisplayWindow::update(CmObject* sender, int32_t code)
{
    if (sender == device_ && device_) {
        if (code == 2) {
            device_->removeDependent(this);
            device_ = nullptr;
        } else {
            invalidate();
        }
        return;
    }
    UPanel::update(sender, code);
}

// ---- Start-up ----

bool registerTimeDisplayDeviceClass()
{
    if (FComponentRegistry* registry = FComponentRegistry::get())
        registry->addComponent("Device Class", kName, 2147483647,
                               [](void*) -> CmObject* { return new TimeDisplayDevice; });
    return true;
}

bool initTimeDisplayWindowDefaults()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kWindowSection, 0, true) : nullptr;
    if (!section)
        return true;
    if (!section->getObject("Location", "UPoint"))
        section->setObject("Location", new UPoint(300, 300));
    section->setDefaultInt("Width", 300);
    section->setDefaultInt("Height", 80);
    return true;
}

namespace {
const FInitializer gDeviceClass(&registerTimeDisplayDeviceClass, "TimeDisplayDevice");
const FInitializer gWindowDefaults(&initTimeDisplayWindowDefaults, "TimeDisplayWindow");
} // namespace
