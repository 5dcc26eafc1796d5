// MMidiFilter: the reader of standard MIDI files into a project.
#pragma once

#include "engine/mimportfilter.h"

// Reference-counted; made for one import. Main thread. The reading itself comes with the MIDI
// file support; until then an import tells the user that it is not supported yet.
class MMidiFilter : public MImportFilter {
    OX_CLASS(MMidiFilter, MImportFilter)
public:
    MMidiFilter() = default;
    MMidiFilter(const MMidiFilter& other) = default;

    // "MIDI File", extension "mid".
    static const FFileType& fileType();
    const FFileType& getFileType() const override { return fileType(); }
    [[nodiscard]] bool importInto(MRoot& root) override;
    [[nodiscard]] bool importIntoActiveProject() override;
};
