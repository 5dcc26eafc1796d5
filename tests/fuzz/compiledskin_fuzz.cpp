// Fuzz target: a compiled skin read into a description, its carried pictures resolved, written
// back as text and compiled again, the compiled form read once more, and the views of its
// templates and groups built and laid out.
#include "fuzzsupport.h"

#include <memory>
#include <string>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uibitmapelement.h"
#include "frame/gui/skins/uicompiledskin.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uidescriptionreader.h"
#include "frame/gui/skins/uielement.h"
#include "frame/storage/fmemorystream.h"

namespace {

std::string compile(UIDescription& description)
{
    FMemoryStream stream;
    UICompiledSkinWriter writer(stream);
    if (!writer.write(description))
        return {};
    return std::string(stream.getBuffer(), static_cast<size_t>(stream.getSize()));
}

// A skin text compiled, its bitmaps carrying small decoded pictures of both depths.
std::string compiledSeed(const std::string& text)
{
    FMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
    UIDescriptionReader reader(&stream);
    std::unique_ptr<UIDescription> description(reader.read() ? reader.takeDescription() : nullptr);
    if (!description)
        return {};
    int32_t depth = 24;
    for (UIElement* element : description->getSection(UIElement::kResources)->getChildren())
        if (auto* picture = dynamic_cast<UIBitmapElement*>(element)) {
            auto* bitmap = new UDIBitmap(UPoint(3, 2), depth);
            bitmap->getBits()[0] = 0x7F;
            picture->setDecoded(bitmap);
            depth = 56 - depth;
        }
    return compile(*description);
}

} // namespace

void fuzz::makeSeeds()
{
    addSeed("small", compiledSeed("<skin><header><info name=\"Application\" value=\"Oxbeam ZQ\"/><include file=\"more.xml\"/>"
                                  "<bitmap name=\"Preview-Bitmap\" path=\"p.png\"/></header>"
                                  "<resources><bitmap name=\"b\" path=\"i/b.png\" mask=\"#FF00FF\"><section name=\"s\" rect=\"0,0,2,2\"/></bitmap>"
                                  "<filmstrip name=\"f\" path=\"f.png\" framecount=\"2\"/></resources>"
                                  "<scheme><color name=\"buttonface\" value=\"#123456\"/></scheme>"
                                  "<templates><template name=\"T\" size=\"0,0,100,50\"><row><slider name=\"s\" size=\"4,0,20,20\"/>"
                                  "</row><knob name=\"k\" size=\"s.right+2,0,20,20\"/></template></templates></skin>"));
    addSeed("templates", compiledSeed("<skin><templates><template name=\"A:x\"><view name=\"v\" size=\"0,0,1,1\"/></template>"
                                      "<template name=\"A:y\"/></templates></skin>"));
    addSeed("program", compiledSeed(programSkinText()));
    addSeed("extremes", compiledSeed("<skin><templates><template name=\"Wide\"><row><view name=\"a\" size=\"30000,0,30000,5\"/>"
                                     "<view name=\"b\" size=\"-30000,0,30000,30000\" attach=\"all\"/></row>"
                                     "<col width=\"30000\" height=\"30000\" margin=\"30000\"><view size=\"0,0,30000,30000\"/></col>"
                                     "<group name=\"G\"><view name=\"g\" size=\"-30000,0,0,1\" attach=\"all\"/></group>"
                                     "</template></templates></skin>"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    UICompiledSkinReader reader(stream);
    std::unique_ptr<UIDescription> description(reader.read(false));
    if (!description)
        return 0;
    for (UIElement* element : description->getSection(UIElement::kResources)->getChildren())
        (void)description->getBitmap(element->getName());
    (void)description->getBitmap("Preview-Bitmap");
    std::string value;
    (void)description->getInfo("Application", value);
    // What was read is compiled again and reads back as the same skin (the look-ups above may have
    // added an empty resources section).
    const std::string text = description->writeXml();
    const std::string again = compile(*description);
    FMemoryStream second(again.data(), static_cast<int64_t>(again.size()));
    UICompiledSkinReader secondReader(second);
    std::unique_ptr<UIDescription> reread(secondReader.read(false));
    if (!reread || reread->writeXml() != text)
        __builtin_trap();
    fuzz::buildSkinViews(description.release());
    return 0;
}
