// FHostXmlWriter and FHostXmlParser: the framework's plain XML writer and parser offered to plug-ins
// over a stream the host gave them.
#pragma once

#include <memory>

#include "frame/base/cmcstring.h"
#include "frame/base/cmhostwrapper.h"
#include "frame/base/fref.h"

class FStream;
class FXmlWriter;
class FHostXmlParserEngine;

// Made unattached by class id with one reference for the plug-in; attached once to a host stream,
// which it keeps (a reference) while it lives. Main thread only.
class FHostXmlWriter : public CmHostWrapper<CmXmlWriterInterface, kCmXmlWriterIID> {
    using Base = CmHostWrapper<CmXmlWriterInterface, kCmXmlWriterIID>;
    OX_ABSTRACT_CLASS(FHostXmlWriter, Base)
public:
    FHostXmlWriter();
    FHostXmlWriter(const FHostXmlWriter&) = delete;
    FHostXmlWriter& operator=(const FHostXmlWriter&) = delete;
    ~FHostXmlWriter() override;

    int32_t attach(CmStreamInterface* stream) override;
    int32_t startElement(const char* name, int32_t count, const char* const* names, const char* const* values,
                         int32_t flags) override;
    int32_t endElement(const char* name) override;
    int32_t writeText(const char* text, int32_t unused) override;

private:
    FRef<FStream> stream_;
    std::unique_ptr<FXmlWriter> writer_;
};

// Made unattached by class id; attached once to a host stream and the plug-in's handler (not
// retained), which it calls with its own interface as the cookie. Main thread only.
class FHostXmlParser : public CmHostWrapper<CmXmlParserInterface, kCmXmlParserIID> {
    using Base = CmHostWrapper<CmXmlParserInterface, kCmXmlParserIID>;
    OX_ABSTRACT_CLASS(FHostXmlParser, Base)
public:
    FHostXmlParser();
    FHostXmlParser(const FHostXmlParser&) = delete;
    FHostXmlParser& operator=(const FHostXmlParser&) = delete;
    ~FHostXmlParser() override;

    int32_t attach(CmStreamInterface* stream, CmXmlHandler* handler) override;
    int32_t parse(int32_t user) override;
    int32_t stop(int32_t reason) override;
    int32_t getCurrentElement(const char** name) override;

private:
    std::unique_ptr<FHostXmlParserEngine> parser_;
    CmCString currentElement_; // what getCurrentElement handed out last
};
