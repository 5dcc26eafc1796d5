// The format handler registry: one entry (AMetaHandler) per file type an AudioFile can be served
// for, built by one explicit registration sequence on first use.
#pragma once

#include <cstdint>

#include "audiofile/audiofile.h"
#include "frame/storage/ffiletype.h"

// A registry entry. Owned by the registry; read-only once the registry is built.
class AMetaHandler : public CmObject {
    OX_CLASS(AMetaHandler, CmObject)
public:
    AMetaHandler() = default;
    AMetaHandler(const FFileType& type, AudioFile::CreateHandler create, AudioFile::Identify identify, int32_t flags)
        : flags(flags), fileType(type), createHandler(create), identify(identify)
    {
    }
    AMetaHandler(const AMetaHandler& other) = default;

    int32_t flags = 0;
    FFileType fileType;
    AudioFile::CreateHandler createHandler = nullptr;
    AudioFile::Identify identify = nullptr;
};

namespace audiohandlers {

// Registers every format's handlers in the registry's order. Runs once, from the registry's first
// use (any thread) or from the start-up initialiser, whichever comes first.
void registerAll();

} // namespace audiohandlers
