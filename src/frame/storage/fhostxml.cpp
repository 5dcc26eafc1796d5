// XML writer and parser wrappers for plug-ins.
#include "frame/storage/fhostxml.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/fclass.h"
#include "frame/storage/fhostfiles.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fxmlparser.h"
#include "frame/storage/fxmlwriter.h"
#include "platform/modules/pluginguard.h"

OX_UNREGISTERED_CLASS(FHostXmlWriter)
OX_UNREGISTERED_CLASS(FHostXmlParser)

namespace {

FStream* streamOf(CmStreamInterface* stream)
{
    FHostStream* host = FHostStream::from(stream);
    return host ? host->getStream() : nullptr;
}

} // namespace

// The framework parser that hands what it reads to a plug-in's handler. Owned by its wrapper.
class FHostXmlParserEngine : public FXmlParser {
public:
    FHostXmlParserEngine(FStream* stream, CmXmlHandler* handler, CmXmlParserInterface* cookie)
        : FXmlParser(stream, true), handler_(handler), cookie_(cookie)
    {
    }

    // 2 for reason 1, 1 for any other; parsing ends after the current callback.
    void stop(int32_t reason)
    {
        stopState_ = reason == 1 ? 2 : 1;
        if (getError() == kNoError)
            setError(kRejected);
    }
    int32_t getStopState() const { return stopState_; }

    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* context) override
    {
        const int32_t count = attributes.getCount();
        if (stopState_ || count > CmXmlHandler::kMaxAttributes)
            return false;
        const char* names[CmXmlHandler::kMaxAttributes];
        const char* values[CmXmlHandler::kMaxAttributes];
        for (int32_t i = 0; i < count; ++i) {
            auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
            names[i] = attribute->name.getText();
            values[i] = attribute->value.getText();
        }
        const int32_t user = userOf(context);
        const bool go = platform::callPlugin(
            false, [&] { return handler_->startElement(cookie_, name, count, names, values, isEmpty, user); });
        return go && !stopState_;
    }

    bool endElement(const char* name, void* context) override
    {
        if (stopState_)
            return false;
        const int32_t user = userOf(context);
        const bool go = platform::callPlugin(false, [&] { return handler_->endElement(cookie_, name, user); });
        return go && !stopState_;
    }

    void characterData(const char* text, int32_t length, void* context) override
    {
        if (stopState_)
            return;
        const int32_t user = userOf(context);
        if (!platform::callPluginVoid([&] { handler_->characters(cookie_, text, length, user); }) &&
            getError() == kNoError)
            setError(kRejected);
    }

private:
    static int32_t userOf(void* context) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(context)); }

    CmXmlHandler* handler_;
    CmXmlParserInterface* cookie_;
    int32_t stopState_ = 0;
};

// ---- FHostXmlWriter

FHostXmlWriter::FHostXmlWriter() = default;

FHostXmlWriter::~FHostXmlWriter()
{
    writer_.reset(); // the writer goes before the stream it writes to
}

int32_t FHostXmlWriter::attach(CmStreamInterface* stream)
{
    if (writer_)
        return cmresult::kFalse;
    if (!stream)
        return cmresult::kOk; // nothing to attach to
    FStream* target = streamOf(stream);
    if (!target)
        return cmresult::kInvalidArgument; // not a host stream, or one already closed
    // Retained: a stream closed meanwhile then fails to write instead of vanishing.
    stream_ = FRef<FStream>::retain(target);
    writer_ = std::make_unique<FXmlWriter>(stream_.get(), FXmlWriter::kEscapeValues);
    return cmresult::kOk;
}

int32_t FHostXmlWriter::startElement(const char* name, int32_t count, const char* const* names,
                                     const char* const* values, int32_t flags)
{
    if (!writer_)
        return cmresult::kNotAttached;
    if (!name || count < 0 || (count > 0 && (!names || !values)))
        return cmresult::kInvalidArgument;
    CmArray attributes;
    attributes.ownership = CmOwnership::kOwns;
    for (int32_t i = 0; i < count; ++i) {
        if (!names[i] || !values[i])
            return cmresult::kInvalidArgument;
        attributes.add(new FXmlAttribute(names[i], values[i]));
    }
    writer_->startElement(name, &attributes, (flags & 0xFF) != 0);
    return cmresult::kOk;
}

int32_t FHostXmlWriter::endElement(const char* name)
{
    if (!writer_)
        return cmresult::kNotAttached;
    if (name)
        writer_->endElement(name);
    return cmresult::kOk;
}

int32_t FHostXmlWriter::writeText(const char* text, int32_t)
{
    if (!writer_)
        return cmresult::kNotAttached;
    // Only lines ended by a line feed are written, and only those with text.
    for (const char* start = text; start && *start;) {
        const char* end = std::strchr(start, '\n');
        if (!end)
            break;
        if (end > start)
            writer_->writeText(std::string(start, end).c_str());
        start = end + 1;
    }
    return cmresult::kOk;
}

// ---- FHostXmlParser

FHostXmlParser::FHostXmlParser() = default;
FHostXmlParser::~FHostXmlParser() = default;

int32_t FHostXmlParser::attach(CmStreamInterface* stream, CmXmlHandler* handler)
{
    if (parser_)
        return cmresult::kFalse;
    FStream* source = streamOf(stream);
    if (!source || !handler)
        return cmresult::kInvalidArgument;
    parser_ = std::make_unique<FHostXmlParserEngine>(source, handler, asInterface());
    return cmresult::kOk;
}

int32_t FHostXmlParser::parse(int32_t user)
{
    if (!parser_)
        return cmresult::kNotAttached;
    const bool parsed = parser_->parse(reinterpret_cast<void*>(static_cast<intptr_t>(user)));
    return parsed && parser_->getStopState() == 0 ? cmresult::kOk : cmresult::kFalse;
}

int32_t FHostXmlParser::stop(int32_t reason)
{
    if (!parser_)
        return cmresult::kNotAttached;
    parser_->stop(reason);
    return cmresult::kOk;
}

int32_t FHostXmlParser::getCurrentElement(const char** name)
{
    if (!parser_)
        return cmresult::kNotAttached;
    if (!name)
        return cmresult::kInvalidArgument;
    currentElement_ = parser_->getCurrentElement();
    *name = currentElement_.getText() ? currentElement_.getText() : "";
    return cmresult::kOk;
}
