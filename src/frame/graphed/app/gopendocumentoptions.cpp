// GOpenDocumentOptions: the start-up dialog of recent documents and the ways to begin.
#include "frame/graphed/app/gopendocumentoptions.h"

#include <algorithm>
#include <set>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/graphed/app/grecentdocuments.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GOpenDocumentOptions, 0)

namespace {
UTranslatableString gOpenDocumentOptionsTitle("%s Open Document Options");
UTranslatableString gOpenSelection("Open Selection");
UTranslatableString gOpenOther("Open Other...");
UTranslatableString gNewProject("New Project");
UTranslatableString gQuit("Quit");
UTranslatableString gOpenDocumentOptionsCancel("Cancel");

bool gOpen = false;
constexpr int32_t kOpenDocumentOptionsWidth = 400;
constexpr int32_t kHeight = 200;

std::string titleText()
{
    const char* name = UApplication::get() ? UApplication::get()->getName().getText() : "";
    std::string format = gOpenDocumentOptionsTitle.getText();
    const size_t at = format.find("%s");
    return at == std::string::npos ? format : format.replace(at, 2, name);
}

bool windowModeOne()
{
    UApplication* application = UApplication::get();
    return application && application->getWindowMode() == 1;
}

void post(FMessage* message)
{
    if (GApplication* application = GApplication::get())
        FMessenger::postMessage(application, message);
    else
        message->release();
    FMessenger::skipNextDispatch();
}
} // namespace

GOpenDocumentOptions::GOpenDocumentOptions()
    : UModalDialog(URect(0, 0, kOpenDocumentOptionsWidth, kHeight), 0x3001, titleText().c_str())
{
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0), b = scheme->getMetric(1), line = scheme->getMetric(7);
    const UFont& font = scheme->getFont(0);
    int32_t w = scheme->getMetric(2);
    for (UTranslatableString* text : {&gOpenSelection, &gOpenOther, &gNewProject})
        w = std::max(w, UOffscreen::getTextWidthForFont(font, text->getText()) + 20);

    GRecentDocumentPaths& recent = GRecentDocumentPaths::get();
    std::set<std::string> names;
    for (int32_t i = 0; i < recent.count(); ++i)
        if (FNPath* path = recent.at(i))
            if (!names.insert(path->getName().getText()).second)
                fullPaths_ = true;

    list_ = new UStringList(URect(m, m, kOpenDocumentOptionsWidth - 2 * m - w, kHeight - 2 * m - b), 0x2B7012, nullptr);
    list_->setAttachment(0xF00);
    for (int32_t i = 0; i < recent.count(); ++i)
        if (FNPath* path = recent.at(i))
            list_->addString(fullPaths_ ? path->nativePath().getText() : path->getName().getText());
    if (list_->countStrings() > 0)
        list_->selectRow(0);
    addView(list_);

    struct Button {
        UTranslatableString* title;
        int32_t result;
    };
    const Button buttons[] = {{&gOpenSelection, kOpenSelection}, {&gOpenOther, kOpenOther}, {&gNewProject, kNewProject}};
    URect rect(kOpenDocumentOptionsWidth - m - w, m, kOpenDocumentOptionsWidth - m, m + b);
    for (const Button& entry : buttons) {
        UControl* button = scheme->createControl(UScheme::kPushButton, rect, 1, nullptr, entry.title->getText());
        button->setAttachment(0x600);
        button->setTarget(this, entry.result);
        addView(button);
        if (entry.result == kOpenSelection) {
            button->setEnabled(recent.count() > 0);
            if (recent.count() > 0)
                setDefaultButton(button);
        } else if (entry.result == kNewProject && recent.count() == 0) {
            setDefaultButton(button);
        }
        rect.offset(0, m + b);
    }
    addHelpButton("open options");
    const URect quitRect(kOpenDocumentOptionsWidth - m - w, kHeight - m - b, kOpenDocumentOptionsWidth - m, kHeight - m);
    UControl* quit = scheme->createControl(UScheme::kPushButton, quitRect, 1, nullptr,
                                           windowModeOne() ? gQuit.getText() : gOpenDocumentOptionsCancel.getText());
    quit->setAttachment(0xC00);
    quit->setTarget(this, kQuit);
    addView(quit);
    (void)line;
    gOpen = true;
}

GOpenDocumentOptions::~GOpenDocumentOptions()
{
    auto* closed = new FMessage("StartupAction");
    closed->setInt("Type", 2);
    post(closed);
    gOpen = false;
}

bool GOpenDocumentOptions::isOpen() { return gOpen; }

void GOpenDocumentOptions::update(CmObject* sender, int32_t code)
{
    if (!sender || !sender->isKindOf<UValue>()) {
        UModalDialog::update(sender, code);
        return;
    }
    FMessage* message = nullptr;
    switch (static_cast<UValue*>(sender)->getTag()) {
    case kOpenSelection: {
        FNPath* path = list_ ? GRecentDocumentPaths::get().at(list_->getSelection()) : nullptr;
        if (!path)
            return;
        message = new FMessage("StartupAction");
        message->setInt("Type", 1);
        message->setObject("Path", new FNPath(*path), true);
        break;
    }
    case kNewProject:
        message = new FMessage("StartupAction");
        message->setInt("Type", 0);
        break;
    case kOpenOther:
        message = new FMessage("StartupAction");
        message->setInt("Type", 1);
        break;
    case kQuit:
        if (windowModeOne())
            if (UController* controller = UController::get())
                controller->quit();
        close();
        return;
    default:
        UModalDialog::update(sender, code);
        return;
    }
    close();
    post(message);
}

bool GOpenDocumentOptions::onKeyDown(const UKeyCode& key)
{
    if (windowModeOne() && (key.character == 'q' || key.character == 'Q') && (key.modifiers & UKeyCode::kCtrl)) {
        if (UController* controller = UController::get())
            controller->quit();
        close();
        return true;
    }
    return UModalDialog::onKeyDown(key);
}
