// Fuzz target: a skin text read into a description, its templates prepared (size expressions),
// written back, its looks-ups by name walked, its scheme fonts, shapes and animations made, and the
// views of its templates and groups built and laid out.
#include "fuzzsupport.h"

#include <string>

#include "frame/gui/core/uanimation.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uidescriptionreader.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/storage/fmemorystream.h"

void fuzz::makeSeeds()
{
    addSeed("small", std::string("<skin><header><info name=\"Skin-Name\" value=\"a\"/></header>"
                                 "<resources><bitmap name=\"b\" path=\"i/b.png\"><section name=\"s\" rect=\"0,0,4,4\"/></bitmap>"
                                 "<filmstrip name=\"f\" path=\"f.png\" framecount=\"#10\"/></resources>"
                                 "<scheme><color name=\"buttonface\" value=\"#123456\"/><size name=\"margin\"/></scheme>"
                                 "<templates><template name=\"T:a\" size=\"0,0,100,*\"><row><slider name=\"s\" size=\"x.right+2,0,width*2,20\"/>"
                                 "</row><variant condition=\"NOT a OR b\"><view name=\"x\" size=\"0,0,s.width/0,scheme.margin\"/></variant>"
                                 "<group name=\"g\"/></template></templates></skin>"));
    addSeed("looks", std::string("<skin><resources><bitmap name=\"m\" path=\"m.bmp\" mask=\"#FF00FF\"/>"
                                 "<animation name=\"a\" bitmap=\"m\" mode=\"repeat|backward\"/>"
                                 "<shape name=\"s\"><area bitmap=\"m\" offset=\"1,2\" attach=\"all\"/><area bitmap=\"x\"/></shape></resources>"
                                 "<scheme><font name=\"label\" face=\"Sans, Serif\" size=\"9\" style=\"bold|italic\" mode=\"opaque\"/>"
                                 "<font name=\"nosuch\"/></scheme></skin>"));
    addSeed("cycle", std::string("<template name=\"T\"><view name=\"a\" size=\"b.right,0,1,1\"/>"
                                 "<view name=\"b\" size=\"a.right,0,1,1\"/></template>"));
    addSeed("program", programSkinText());
    addSeed("extremes", std::string("<skin><scheme><size name=\"margin\" value=\"2147483647\"/></scheme><templates>"
                                    "<template name=\"Wide\" attach=\"all\"><row margin=\"-5\"><view name=\"a\" size=\"2147483647,0,*,5\"/>"
                                    "<view name=\"b\" size=\"-2147483648,0,2147483647,*\" attach=\"all\"/></row>"
                                    "<col width=\"-2147483648\" height=\"2147483647\"><view size=\"0,0,*,*\" attach=\"right|bottom\"/></col>"
                                    "<group name=\"G\"><view name=\"g\" size=\"0,0,-2147483647,-1\" attach=\"all\"/>"
                                    "<view size=\"a.right*2,0,a.width+b.width,1\"/></group></template></templates></skin>"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    UIDescriptionReader reader(&stream);
    if (!reader.read())
        return 0;
    UIDescription* description = reader.takeDescription();
    if (!description)
        return 0;
    const std::string text = description->writeXml();
    std::string value;
    (void)description->getInfo("Skin-Name", value);
    for (UIElement* child : description->getSection(UIElement::kTemplates)->getChildren())
        if (child->getType() == UIElement::kTemplate) {
            auto* viewTemplate = static_cast<UIViewTemplate*>(child);
            (void)description->findTemplates(viewTemplate->getBaseName().c_str());
            (void)viewTemplate->findNamedView("x", true);
            (void)viewTemplate->getRect();
        }
    (void)description->makeSchemeDescription();
    for (UIElement* child : description->getSection(UIElement::kResources)->getChildren()) {
        if (child->getType() == UIElement::kShape)
            (void)description->getShape(child->getName());
        else if (child->getType() == UIElement::kAnimation)
            if (UAnimation* animation = description->createAnimation(child->getName(), nullptr, nullptr))
                animation->release();
    }
    // What was written is read again (values may have grown past the parser's limits by escaping).
    FMemoryStream again(text.data(), static_cast<int64_t>(text.size()));
    UIDescriptionReader second(&again);
    if (second.read())
        delete second.takeDescription();
    fuzz::buildSkinViews(description);
    return 0;
}
