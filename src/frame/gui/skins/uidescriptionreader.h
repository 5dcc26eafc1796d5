// UIDescriptionReader: reads skin text into a new skin description, tag by tag, placing every
// element where the skin's structure allows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/storage/fxmlparser.h"

class UIDescription;
class UIElement;

// One reader for one text, on one thread. The description it fills is its own until taken.
class UIDescriptionReader : public FXmlParser {
public:
    // Sections to read; the others are skipped.
    static constexpr int32_t kHeader = 1, kResources = 2, kScheme = 4, kTemplates = 8, kAllSections = 15;

    // Reads from the stream (retained by the parser).
    explicit UIDescriptionReader(FStream* stream);
    ~UIDescriptionReader() override;

    void setWantedSections(int32_t sections) { wanted_ = sections; }
    // Parses the whole text; false at the first error (getErrorText, getLineText).
    [[nodiscard]] bool read();
    // The description with its templates prepared (null after a failed read); the caller owns it.
    [[nodiscard]] UIDescription* takeDescription();

    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* context) override;
    bool endElement(const char* name, void* context) override;

private:
    enum Context : int32_t { kOuter = 0 };
    struct Frame {
        int32_t context;     // 0 outside every section, else the section's bit
        UIElement* element;  // the element that receives nested content, or null
    };

    bool openElement(const char* name, CmArray& attributes);
    bool place(UIElement* element, const Frame& top);
    bool fail(int32_t code);

    UIDescription* description_;
    int32_t wanted_ = kAllSections;
    int32_t skipDepth_ = 0;
    std::vector<Frame> frames_;
};
