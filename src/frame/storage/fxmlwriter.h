// FXmlWriter: writes indented XML lines (start and end tags, comments, text) to a stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CmContainer;
class FStream;

// Owned by whoever writes one document, on that thread. The stream is not retained: the owner keeps
// it alive while writing. Every operation answers false when the stream took less than it was given.
class FXmlWriter {
public:
    enum Flags : int32_t {
        kSkipEmptyValues = 1, // attributes with an empty value are left out
        kEscapeValues = 2,    // '"', '&', '<' and '>' in values become references
    };

    FXmlWriter(FStream* stream, int32_t flags);

    // One line "<name a="v" ...>" (pushed as open) or "<name .../>"; attributes are FXmlAttribute.
    bool startElement(const char* name, const CmContainer* attributes, bool isEmpty);
    // Closes the innermost open element; false and nothing written for any other name.
    bool endElement(const char* name);
    bool writeComment(const char* text);
    // One line per line of the text, at the current depth.
    bool writeText(const char* text);

    int32_t getDepth() const { return static_cast<int32_t>(openElements_.size()); }

    // Appends a value with '"', '&', '<' and '>' written as references.
    static void appendEscaped(std::string& out, const char* text);

private:
    bool writeLine(const std::string& text, size_t depth);

    FStream* stream_;
    std::vector<std::string> openElements_;
    int32_t flags_;
};
