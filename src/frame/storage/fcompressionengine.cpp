// FCompressionEngine: the base engine, which makes no compressors.
#include "frame/storage/fcompressionengine.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FCompressionEngine, 1)

FCompressor* FCompressionEngine::createCompressor()
{
    return nullptr;
}

FDecompressor* FCompressionEngine::createDecompressor()
{
    return nullptr;
}

void FCompressionEngine::getID(FUID&) const {}
