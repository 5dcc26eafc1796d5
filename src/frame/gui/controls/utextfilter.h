// UTextFilter: writes and reads texts (CmString) as plain text files; the framework's own file
// filter, registered with the converter at start-up.
#pragma once

#include "frame/gui/controls/ufilefilter.h"

// Owned by the converter once registered. Main thread.
class UTextFilter : public UFileFilter {
    OX_CLASS(UTextFilter, UFileFilter)
public:
    UTextFilter();

    // Appends the stream's bytes to the string, up to the first zero byte of each chunk.
    bool readObject(CmObject* object) override;
    bool canRead() const override { return true; }
    // The text's bytes alone: a text file carries no terminating zero byte.
    bool writeObject(CmObject* object) override;
    bool canWrite() const override { return true; }

    // "Text File", "TEXT", "txt", "text/plain": the type of text files and of the clipboard's text.
    static const FFileType& getTextFileType();
};
