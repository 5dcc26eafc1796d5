// The file iterator's neutral base: it lists nothing.
#include "frame/storage/ffileiterator.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FFileIterator, 0)

FFileIterator::~FFileIterator() = default;

FPath* FFileIterator::current() { return nullptr; }
FPath* FFileIterator::next() { return nullptr; }
void FFileIterator::rewind() {}
