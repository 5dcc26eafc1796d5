// Font descriptions and the installed font list, enumerated through the platform's font families.
#include "frame/gui/core/ufontdesc.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/umenu.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"
#include "frame/values/ustringvalue.h"
#include "platform/draw/fontfamilies.h"

OX_REGISTER_CLASS(UFontDesc, 0)

namespace {

// Pitch-and-family values, which the character-set word carries in its low byte.
constexpr int16_t kVariablePitch = 2;
constexpr int16_t kFixedPitch = 1;

int32_t compareBytes(const char* a, const char* b)
{
    const int c = std::strcmp(a, b); // strcmp compares as unsigned char
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

const char* faceOf(const UFont& font) { return font.faceName ? font.faceName : ""; }

UFontList* gFontList = nullptr;

// Reading a font from a skin or a platform description finds its face here.
const char* lookupInstalled(const char* faceName, int16_t* faceCode)
{
    UFontDesc* found = getFontList()->findFont(faceName);
    if (!found)
        return nullptr;
    if (faceCode)
        *faceCode = found->faceCode;
    return found->faceName;
}

[[maybe_unused]] const bool lookupInstalledSet = (setInstalledFontLookup(lookupInstalled), true);

void deleteFontList()
{
    delete gFontList;
    gFontList = nullptr;
}

} // namespace

// ---- UFontDesc ------------------------------------------------------------------------------------

UFontDesc::UFontDesc(const char* face, int16_t charSetWord) : name_(face ? face : "")
{
    faceCode = charSetWord;
    faceName = name_.getText();
}

UFontDesc::UFontDesc(const UFontDesc& other) : UFont(other), name_(other.name_) { faceName = name_.getText(); }

UFontDesc& UFontDesc::operator=(const UFontDesc& other)
{
    if (this != &other) {
        UFont::operator=(other);
        name_ = other.name_;
        faceName = name_.getText();
    }
    return *this;
}

void UFontDesc::setName(const char* face)
{
    name_ = face ? face : "";
    faceName = name_.getText();
}

bool UFontDesc::isEqual(const CmObject* other) const
{
    const UFont* font = fCast<UFont>(other);
    return font && std::strcmp(faceOf(*this), faceOf(*font)) == 0;
}

int32_t UFontDesc::compare(const CmObject* other) const
{
    const UFont* font = fCast<UFont>(other);
    return font ? compareBytes(faceOf(*this), faceOf(*font)) : -1;
}

bool UFontDesc::readFrom(FArchive& archive)
{
    if (!UFont::readFrom(archive))
        return false;
    uint32_t word = 0;
    if (!archive.stream || !archive.stream->readULong(&word))
        return false;
    CmCString name;
    if (!archive.readString(name))
        return false;
    faceCode = static_cast<int16_t>(word & 0xFFFF);
    setName(name.getText());
    return true;
}

bool UFontDesc::writeTo(FArchive& archive)
{
    return archive.stream && archive.stream->writeLong(static_cast<int32_t>(faceCode)) && archive.writeString(name_);
}

// ---- UFontList ------------------------------------------------------------------------------------

UFontList* getFontList()
{
    if (gFontList)
        return gFontList;
    gFontList = new UFontList;
    std::atexit(deleteFontList);
    // Our faces come from fontconfig; the face that stands for the default face is the one its
    // aliases pick for that name when no font of exactly that name is installed.
    const std::vector<platform::FontFamily> families = platform::listFontFamilies();
    const bool exact = std::any_of(families.begin(), families.end(),
                                   [](const platform::FontFamily& f) { return f.name == UFontList::kDefaultFace; });
    const std::string standIn = exact ? UFontList::kDefaultFace : platform::matchFontFamily(UFontList::kDefaultFace);
    for (const platform::FontFamily& family : families)
        gFontList->add(family.name.c_str(), family.fixedPitch ? kFixedPitch : kVariablePitch, family.name == standIn);
    gFontList->sort();
    return gFontList;
}

UFontList* UFontList::createForFaces(const std::vector<const char*>& faces, const char* defaultFace)
{
    auto* list = new UFontList;
    for (const char* face : faces)
        list->add(face, kVariablePitch, defaultFace && std::strcmp(face, defaultFace) == 0);
    list->sort();
    return list;
}

UFontList::~UFontList()
{
    for (UFontDesc* font : installedFonts_)
        font->release();
}

void UFontList::add(const char* face, int16_t charSetWord, bool isDefault)
{
    auto* font = new UFontDesc(face, charSetWord);
    installedFonts_.push_back(font);
    if (isDefault)
        defaultFont_ = font;
}

void UFontList::sort()
{
    std::stable_sort(installedFonts_.begin(), installedFonts_.end(),
                     [](const UFontDesc* a, const UFontDesc* b) { return a->compare(b) < 0; });
}

UFontDesc* UFontList::findFont(const char* name) const
{
    if (!name)
        return nullptr;
    for (UFontDesc* font : installedFonts_)
        if (std::strcmp(font->faceName, name) == 0)
            return font;
    // A longer name (a family followed by a style word) finds the first face it contains.
    for (UFontDesc* font : installedFonts_)
        if (*font->faceName && std::strstr(name, font->faceName))
            return font;
    return nullptr;
}

int16_t UFontList::indexOf(const UFont& font) const
{
    for (size_t i = 0; i < installedFonts_.size(); ++i)
        if (std::strcmp(installedFonts_[i]->faceName, faceOf(font)) == 0)
            return static_cast<int16_t>(i);
    return 0;
}

int16_t UFontList::indexOfName(const char* name) const { return indexOf(UFontDesc(name, 0)); }

int32_t UFontList::useFont(const UFont& font)
{
    UFontDesc* taken = defaultFont_;
    for (UFontDesc* installed : installedFonts_)
        if (installed->isEqual(&font)) {
            taken = installed;
            break;
        }
    // Without any fonts at all there is nothing to refer to.
    if (!taken)
        return -1;
    const auto at = std::find(usedFonts_.begin(), usedFonts_.end(), taken);
    if (at != usedFonts_.end())
        return static_cast<int32_t>(at - usedFonts_.begin());
    usedFonts_.push_back(taken);
    return static_cast<int32_t>(usedFonts_.size() - 1);
}

int32_t UFontList::useFontNamed(const char* name) { return useFont(UFontDesc(name, 0)); }

UFontDesc* UFontList::getFontAt(int16_t index) const
{
    return index >= 0 && index < countUsedFonts() ? usedFonts_[static_cast<size_t>(index)] : nullptr;
}

bool UFontList::isUsedFontNamed(int16_t index, const char* name) const
{
    const UFontDesc* font = getFontAt(index);
    return font && name && std::strcmp(font->faceName, name) == 0;
}

bool UFontList::clearUsedFonts()
{
    usedFonts_.clear();
    return true;
}

bool UFontList::fillMenu(UMenu* menu, CmObject* receiver)
{
    if (!menu)
        return false;
    if (receiver) {
        int32_t number = 0;
        for (const UFontDesc* font : installedFonts_)
            menu->addItem(font->faceName, number++, receiver);
        return true;
    }
    const UContextMenu::CommandItemMaker maker = UContextMenu::getCommandItemMaker();
    if (!maker)
        return false;
    for (const UFontDesc* font : installedFonts_)
        maker(menu, "Text Font", font->faceName, font->faceName, 0, nullptr, 0);
    return true;
}

bool UFontList::fillStringList(UStringListValue* list)
{
    if (list)
        for (const UFontDesc* font : installedFonts_)
            list->addString(font->faceName);
    return true;
}

UFontDesc* UFontList::findCommandFont(const GAction* command) const
{
    if (!command || std::strcmp(command->getCategory().getText(), "Text Font") != 0)
        return nullptr;
    for (UFontDesc* font : installedFonts_)
        if (std::strcmp(font->faceName, command->getName().getText()) == 0)
            return font;
    return nullptr;
}
