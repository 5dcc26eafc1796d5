// UFontDesc and UFontList: a font that names one installed face and owns that name, and the one list
// of the installed fonts with the default font, lookups, menus and the table of fonts in use.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/ufont.h"

class GAction;
class UMenu;
class UStringListValue;

// A value like UFont, but its face points at its own name. Main thread.
class UFontDesc : public UFont {
    OX_CLASS(UFontDesc, UFont)
public:
    UFontDesc() { faceName = name_.getText(); }
    UFontDesc(const char* face, int16_t charSetWord);
    UFontDesc(const UFontDesc& other);
    UFontDesc& operator=(const UFontDesc& other);

    void setName(const char* face);
    const CmCString& getName() const { return name_; }

    // Equal and ordered by face name, byte for byte (capital letters sort first).
    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    CmCString name_;
};

// Built on first use (getFontList) from the installed families and kept for the run; main thread.
// Owns the installed fonts; the used-font table and the default font point into them.
class UFontList {
public:
    ~UFontList();
    UFontList(const UFontList&) = delete;
    UFontList& operator=(const UFontList&) = delete;

    // The face that stands for the program's default text face.
    static constexpr const char* kDefaultFace = "Arial";

    UFontDesc* getDefaultFont() const { return defaultFont_; }
    UFontDesc* findFont(const char* name) const;
    int16_t indexOf(const UFont& font) const;
    int16_t indexOfName(const char* name) const;
    int32_t useFont(const UFont& font);
    int32_t useFontNamed(const char* name);
    UFontDesc* getFontAt(int16_t index) const;
    bool isUsedFontNamed(int16_t index, const char* name) const;
    bool clearUsedFonts();
    int32_t countUsedFonts() const { return static_cast<int32_t>(usedFonts_.size()); }
    const std::vector<UFontDesc*>& getUsedFonts() const { return usedFonts_; }
    const std::vector<UFontDesc*>& getInstalledFonts() const { return installedFonts_; }

    // With a receiver: one item per font, numbered from 0, sent to it. Without: one "Text Font"
    // command item per font through the editing application; false when it has none installed.
    bool fillMenu(UMenu* menu, CmObject* receiver);
    bool fillStringList(UStringListValue* list);
    UFontDesc* findCommandFont(const GAction* command) const;

    // A list of the given faces instead of the installed ones (tests, and hosts without fonts).
    static UFontList* createForFaces(const std::vector<const char*>& faces, const char* defaultFace);

private:
    friend UFontList* getFontList();
    UFontList() = default;
    void add(const char* face, int16_t charSetWord, bool isDefault);
    void sort();

    std::vector<UFontDesc*> installedFonts_; // owned, sorted by face name
    std::vector<UFontDesc*> usedFonts_;      // not owned
    UFontDesc* defaultFont_ = nullptr;
};

UFontList* getFontList();
