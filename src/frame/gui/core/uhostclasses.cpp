// Progress, list window and alert host objects and their registration.
#include "frame/gui/core/uhostclasses.h"

#include "frame/base/fclass.h"
#include "frame/base/fhostclasses.h"
#include "frame/base/finitializer.h"

OX_UNREGISTERED_CLASS(UHostProgress)
OX_UNREGISTERED_CLASS(UHostListWindow)

namespace {
constexpr int32_t kUpperBar = 0;
} // namespace

// ---- UHostProgress

UHostProgress::~UHostProgress()
{
    if (dialog_)
        dialog_->close();
}

int32_t UHostProgress::open(int32_t type, const char* title, uint8_t* abort)
{
    if (type != kSingleBar && type != kTwoBars)
        return cmresult::kFalse;
    // Plug-ins close before opening again; one that does not loses its first dialog, not its window.
    if (dialog_)
        close();
    twoBars_ = type == kTwoBars;
    dialog_ = UHostGui::get().openProgress(title, abort, twoBars_, twoBars_ ? 0 : UHostGui::kRemainingTime);
    return dialog_ ? cmresult::kOk : cmresult::kFail;
}

int32_t UHostProgress::setMin(int32_t value)
{
    if (!dialog_)
        return cmresult::kNotAttached;
    dialog_->setMin(workBar(), value);
    return cmresult::kOk;
}

int32_t UHostProgress::setMax(int32_t value)
{
    if (!dialog_)
        return cmresult::kNotAttached;
    dialog_->setMax(workBar(), value);
    return cmresult::kOk;
}

int32_t UHostProgress::setProgress(int32_t value)
{
    if (!dialog_)
        return cmresult::kNotAttached;
    dialog_->setProgress(workBar(), value);
    return cmresult::kOk;
}

int32_t UHostProgress::setText(const char* text)
{
    if (!dialog_)
        return cmresult::kNotAttached;
    dialog_->setText(workBar(), text);
    return cmresult::kOk;
}

int32_t UHostProgress::setStepCount(int32_t count)
{
    if (!dialog_)
        return cmresult::kNotAttached;
    if (!twoBars_)
        return cmresult::kFalse;
    dialog_->setMax(kUpperBar, count);
    return cmresult::kOk;
}

int32_t UHostProgress::nextStep()
{
    if (!dialog_)
        return cmresult::kNotAttached;
    if (!twoBars_)
        return cmresult::kFalse;
    dialog_->setProgress(kUpperBar, dialog_->getProgress(kUpperBar) + 1);
    return cmresult::kOk;
}

int32_t UHostProgress::setStepText(const char* text)
{
    if (!dialog_)
        return cmresult::kNotAttached;
    if (!twoBars_)
        return cmresult::kFalse;
    dialog_->setText(kUpperBar, text);
    return cmresult::kOk;
}

int32_t UHostProgress::show()
{
    if (!dialog_)
        return cmresult::kNotAttached;
    dialog_->show();
    return cmresult::kOk;
}

int32_t UHostProgress::close()
{
    if (!dialog_)
        return cmresult::kNotAttached;
    UHostProgressView* dialog = dialog_;
    dialog_ = nullptr;
    twoBars_ = false;
    dialog->close();
    return cmresult::kOk;
}

// ---- UHostListWindow

UHostListWindow::~UHostListWindow()
{
    if (window_ && !window_->isVisible())
        window_->close();
}

int32_t UHostListWindow::open(const char* title)
{
    if (window_)
        return cmresult::kFalse;
    window_ = UHostGui::get().openListWindow(title);
    return window_ ? cmresult::kOk : cmresult::kFail;
}

int32_t UHostListWindow::show(bool visible)
{
    if (!window_)
        return cmresult::kNotAttached;
    window_->show(visible);
    return cmresult::kOk;
}

int32_t UHostListWindow::addString(const char* text)
{
    if (!window_)
        return cmresult::kNotAttached;
    window_->addString(text);
    return cmresult::kOk;
}

int32_t UHostListWindow::removeAll()
{
    if (!window_)
        return cmresult::kNotAttached;
    window_->removeAll();
    return cmresult::kOk;
}

int32_t UHostListWindow::countStrings()
{
    return window_ ? window_->countStrings() : 0;
}

// ---- UHostAlert

int32_t UHostAlert::showAlert(const char* message, const char* button1, const char* button2, const char* button3)
{
    return UHostGui::get().alert(message, button1, button2, button3, nullptr);
}

int32_t UHostAlert::showAlertWithOption(const char* message, const char* button1, const char* button2,
                                        const char* button3, uint8_t* option)
{
    uint8_t ignored = 0;
    return UHostGui::get().alert(message, button1, button2, button3, option ? option : &ignored);
}

UHostAlert& UHostAlert::get()
{
    static UHostAlert alert;
    return alert;
}

// ---- Registration

namespace {

IUnknown* makeProgress()
{
    return (new UHostProgress)->asInterface();
}

IUnknown* makeListWindow()
{
    return (new UHostListWindow)->asInterface();
}

IUnknown* alertObject()
{
    return &UHostAlert::get();
}

const FInitializer uHostClassesInitializer(&registerUHostClasses, "UHostClasses");

} // namespace

void linkUHostClasses() {}

bool registerUHostClasses()
{
    FHostClassEntry::registerClass(kCmProgressIID.data(), &makeProgress);
    FHostClassEntry::registerClass(kCmListWindowIID.data(), &makeListWindow);
    FHostClassEntry::registerClass(kCmAlertIID.data(), &alertObject);
    return true;
}
