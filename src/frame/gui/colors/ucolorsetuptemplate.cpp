// The built-in layout of the colour set-up dialog, used while the skin brings none of its own.
#include <string>

#include "frame/base/uskindelegate.h"
#include "frame/base/utranslator.h"
#include "frame/gui/colors/ucolorsetup.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"

namespace {

// Asks the delegate for one special element, as a skin element would.
void addElement(UView* content, USkinDelegate* delegate, const char* kind, const URect& rect)
{
    UIViewTemplate element(kind, nullptr);
    element.setAttribute("class", kind);
    const std::string text = std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                             std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    element.setAttribute("rect", text.c_str());
    if (UView* view = delegate->createView(&element, nullptr))
        content->addView(view);
}

void addNumber(UView* content, USkinDelegate* delegate, const char* label, const char* name, int32_t x, int32_t y)
{
    content->addView(new ULabel(URect(x, y, x + 40, y + 20), UTranslator::get().translate(label), 0, 1));
    if (UValue* value = delegate->getValue(name))
        content->addView(new UValueBox(URect(x + 40, y, x + 90, y + 20), 0, value, nullptr, 0));
}

void addCommand(UView* content, USkinDelegate* delegate, const char* title, const char* name, const URect& rect)
{
    if (UValue* value = delegate->getValue(name))
        content->addView(new UTextButton(rect, 0, value, UTranslator::get().translate(title)));
}

UView* makeContent(USkinDelegate* delegate)
{
    auto* content = new UView(URect(0, 0, 470, 300), nullptr);
    addElement(content, delegate, "BasicSetName", URect(0, 0, 216, 20));
    addElement(content, delegate, "BasicColors", URect(0, 22, 216, 160));
    addElement(content, delegate, "CustomSetName", URect(0, 168, 216, 188));
    addElement(content, delegate, "CustomColors", URect(0, 190, 216, 300));
    addElement(content, delegate, "RoundSelector", URect(230, 0, 370, 140));
    addElement(content, delegate, "LumSelector", URect(380, 0, 404, 140));
    addElement(content, delegate, "ChooseColorCell", URect(414, 0, 470, 140));
    addNumber(content, delegate, "Red", "red", 230, 150);
    addNumber(content, delegate, "Green", "green", 230, 174);
    addNumber(content, delegate, "Blue", "blue", 230, 198);
    addNumber(content, delegate, "Hue", "hue", 350, 150);
    addNumber(content, delegate, "Sat", "sat", 350, 174);
    addNumber(content, delegate, "Lum", "lum", 350, 198);
    addCommand(content, delegate, "Apply", "apply", URect(230, 236, 340, 258));
    addCommand(content, delegate, "Reset", "reset", URect(350, 236, 460, 258));
    addCommand(content, delegate, "Insert", "insert", URect(230, 268, 340, 290));
    addCommand(content, delegate, "Remove", "remove", URect(350, 268, 460, 290));
    return content;
}

} // namespace

void UColorSetupController::installDefaultTemplate()
{
    UIDescription* description = UIWizard::getInstance()->getDescription();
    if (description->findTemplate(kDefaultTemplate))
        return;
    auto* layout = new UIViewTemplate(kDefaultTemplate, makeContent);
    layout->setAttribute("buttons", "ok cancel");
    description->addTemplate(layout);
}
