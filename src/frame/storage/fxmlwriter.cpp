// The XML line writer: each line is indented by one tab per open element and ends with CR LF.
#include "frame/storage/fxmlwriter.h"

#include <cstring>
#include <memory>

#include "collect/cmcontainer.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fxmlparser.h"

FXmlWriter::FXmlWriter(FStream* stream, int32_t flags) : stream_(stream), flags_(flags) {}

bool FXmlWriter::writeLine(const std::string& text, size_t depth)
{
    if (text.empty())
        return true;
    if (!stream_)
        return false;
    std::string line(depth, '\t');
    line += text;
    line += "\r\n";
    if (line.size() > INT32_MAX)
        return false;
    const auto size = static_cast<int32_t>(line.size());
    return stream_->write(line.data(), size) == size;
}

bool FXmlWriter::startElement(const char* name, const CmContainer* attributes, bool isEmpty)
{
    if (!name)
        return false;
    std::string line = "<";
    line += name;
    if (attributes) {
        std::unique_ptr<CmIterator> iterator(attributes->createIterator());
        while (CmObject* element = iterator->next()) {
            const auto* attribute = dynamic_cast<const FXmlAttribute*>(element);
            if (!attribute)
                continue;
            if ((flags_ & kSkipEmptyValues) && attribute->value.isEmpty())
                continue;
            line += ' ';
            line += attribute->name.getText();
            line += "=\"";
            if (flags_ & kEscapeValues)
                appendEscaped(line, attribute->value.getText());
            else
                line += attribute->value.getText();
            line += '"';
        }
    }
    line += isEmpty ? "/>" : ">";
    const size_t depth = openElements_.size();
    if (!isEmpty)
        openElements_.push_back(name);
    return writeLine(line, depth);
}

bool FXmlWriter::endElement(const char* name)
{
    if (!name || openElements_.empty() || openElements_.back() != name)
        return false;
    openElements_.pop_back();
    return writeLine(std::string("</") + name + ">", openElements_.size());
}

bool FXmlWriter::writeComment(const char* text)
{
    if (!text)
        return true;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    if (begin == end)
        return true;
    return writeLine("<!-- " + std::string(begin, end) + " -->", openElements_.size());
}

bool FXmlWriter::writeText(const char* text)
{
    if (!text)
        return true;
    bool ok = true;
    const char* start = text;
    for (;;) {
        const char* lineEnd = std::strchr(start, '\n');
        const std::string part = lineEnd ? std::string(start, lineEnd) : std::string(start);
        ok = writeLine(part, openElements_.size()) && ok;
        if (!lineEnd)
            break;
        start = lineEnd + 1;
    }
    return ok;
}

void FXmlWriter::appendEscaped(std::string& out, const char* text)
{
    for (text = text ? text : ""; *text; ++text) {
        switch (*text) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += *text;
            break;
        }
    }
}
