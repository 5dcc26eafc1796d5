// Plug-in descriptions turned into views and dialogs.
#include "frame/gui/skins/uplugdescription.h"

#include <cstring>

#include "frame/base/cmplugviewinterfaces.h"
#include "frame/gui/controls/uplugdialog.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/gui/skins/uplugskindelegate.h"

namespace {
UPlugDescription::Reader gReader = nullptr;
} // namespace

namespace UPlugDescription {

Reader setReader(Reader reader)
{
    Reader previous = gReader;
    gReader = reader;
    return previous;
}

UIDescription* read(const char* text, int32_t size)
{
    return gReader && text && size > 0 ? gReader(text, size) : nullptr;
}

UView* createView(UIDescription* description, const char* name, USkinDelegate* delegate)
{
    UIViewTemplate* found = description && name ? description->findTemplate(name) : nullptr;
    return found ? UIWizard::getInstance()->buildView(found, delegate, nullptr) : nullptr;
}

bool runDialog(const char* viewName, const char* skinDescription, IUnknown* controller, const char* helpTopic)
{
    if (!skinDescription || !viewName)
        return false;
    UIDescription* description = read(skinDescription, static_cast<int32_t>(std::strlen(skinDescription)) + 1);
    if (!description)
        return false;
    // The plug-in hands its description's controller as a plain interface pointer.
    auto* plugController = static_cast<CmPlugControllerInterface*>(controller);
    auto* delegate = new UPlugSkinDelegate(plugController, nullptr);
    UView* view = createView(description, viewName, delegate);
    description->release();
    if (!view) {
        delegate->release();
        return false;
    }
    bool confirmed = false;
    auto* dialog = new UPlugDialog(view, &confirmed, helpTopic);
    dialog->setName(viewName);
    dialog->setController(delegate);
    delegate->release(); // the window holds it now
    dialog->runModal();
    dialog->release();
    return confirmed;
}

} // namespace UPlugDescription
