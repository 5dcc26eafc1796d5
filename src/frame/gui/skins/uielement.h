// UIElement: one element of a parsed skin (one tag of skin.xml), its type code, its attributes and
// its children; the tag table and the word tables by which attributes hold flags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/gui/skins/uiattributelist.h"

class FStream;

// One entry of a word table: a word of an attribute and the value it stands for.
struct UIWord {
    const char* word;
    int32_t value;
};

// Every word of the table found anywhere in the text, combined.
int32_t uiReadFlags(const char* text, const UIWord* table, int32_t count);
// The value of the first word of the table found in the text, else the default.
int32_t uiReadFirstWord(const char* text, const UIWord* table, int32_t count, int32_t defaultValue);
// "left|top|..." of the words sharing a bit with the flags ("all" for all four sides).
std::string uiAttachWords(int32_t attach);
int32_t uiReadAttach(const char* text);

// Owns its children (deleted with it, in order). Attributes are kept as the tag gave them, with
// file paths turned to '\' and titles translated; the typed fields are read from them. Main thread.
class UIElement {
public:
    enum Type : int32_t {
        kUnknown = 0, kComment = 1, kSkin = 2, kHeader = 3, kInfo = 4, kInclude = 5, kResources = 6, kRes = 7,
        kBitmap = 8, kFilmStrip = 9, kCollection = 10, kSection = 11, kCursor = 12, kAnimation = 13,
        kFontResource = 14, kShape = 15, kArea = 16, kScheme = 17, kColor = 18, kSize = 19, kBrush = 20,
        kPen = 21, kTranslations = 22, kTemplates = 23, kFrame = 24, kRow = 25, kCol = 26, kFont = 27,
        kGroup = 28, kVariant = 29, kView = 30, kTemplate = 31, kControl = 32, kGroupView = 33, kButton = 34,
        kHelpButton = 35, kSwitch = 36, kCheckBox = 37, kRadioButton = 38, kRadioGroup = 39, kScrollBar = 40,
        kTitleBar = 41, kSlider = 42, kKnob = 43, kText = 44, kEdit = 45, kValueBox = 46, kRationalBox = 47,
        kUpDownBox = 48, kOptionMenu = 49, kOptionToggle = 50, kImage = 51, kLabel = 52, kExpandable = 53,
        kRowCol = 54, kRack = 55, kBitmapScale = 56, kBitmapDisplay = 57, kDecor = 58, kListBox = 59,
        kProgressBar = 60, kBitmapRadioButton = 61, kTypeCount = 62
    };

    explicit UIElement(int32_t type);
    virtual ~UIElement();
    UIElement(const UIElement&) = delete;
    UIElement& operator=(const UIElement&) = delete;

    // A new element of the tag's class, or null for a tag the reader does not know.
    static UIElement* createForTag(const char* tag);
    static const char* getTagName(int32_t type);
    // -1 for a name that is not in the tag table.
    static int32_t findType(const char* tag);

    int32_t getType() const { return type_; }
    bool isView() const { return type_ >= kView; }
    const char* getName() const { return name_.c_str(); }
    void setName(const char* name) { name_ = name ? name : ""; }
    // The name up to its first ':' (a template family).
    std::string getBaseName() const;

    // Takes the tag's attributes; file paths get '\' and titles are translated.
    virtual void readAttributes(const UIAttributeList& list);
    // The attributes to write back, in the form they were read.
    virtual void writeAttributes(UIAttributeList& list) const;
    // Whether the reader accepts the element.
    virtual bool isValid() const;
    // Once the whole tree is read: views resolve their size expressions.
    virtual void prepare();

    // The element's own fields in the compiled skin's form: no type code, no children. Reading fills
    // an element fresh from createForTag; false at the first write or read that fails (a failed read
    // leaves what was read so far).
    [[nodiscard]] virtual bool writeBinary(FStream& stream) const;
    [[nodiscard]] virtual bool readBinary(FStream& stream);

    const UIAttributeList& getAttributes() const { return attributes_; }
    // The attribute's text, or null when the tag lacks it.
    const char* getAttribute(const char* name) const { return attributes_.get(name); }
    // The attribute's text, "" when absent.
    const char* getText(const char* name) const;
    void setAttribute(const char* name, const char* value) { attributes_.set(name, value); }

    UIElement* getParent() const { return parent_; }
    const std::vector<UIElement*>& getChildren() const { return children_; }
    void addChild(UIElement* child);
    // Takes the child out of the list without deleting it.
    void removeChild(UIElement* child);
    // Empties the list without deleting the children (they now belong to someone else).
    void releaseChildren() { children_.clear(); }
    UIElement* findAncestorOfType(int32_t type) const;
    // Type 0 matches any type, 30 any view element. Depth first, pre-order when recursive.
    static UIElement* findChild(const UIElement* element, const char* name, int32_t type, bool recursive);
    bool fitsType(int32_t type) const { return type == 0 || type == type_ || (type == kView && type_ >= kView); }

protected:
    UIAttributeList attributes_;

private:
    int32_t type_;
    std::string name_;
    UIElement* parent_ = nullptr;
    std::vector<UIElement*> children_;
};
