// POxbeamSongFilter and POxbeamPartFilter: readers of the older programs' songs, arrangements and
// parts; and PProjectFilterHandler, the project-filter plug-ins' imports and exports.
#pragma once

#include <string>
#include <vector>

#include "engine/mimportfilter.h"

// Reference-counted; made for one import. Main thread. The older formats are read by the import of
// older files; until that is here an import says that it is not supported yet.
class POxbeamSongFilter : public MImportFilter {
    OX_CLASS(POxbeamSongFilter, MImportFilter)
public:
    // Songs, or with arrangementMode the older arrangements.
    explicit POxbeamSongFilter(bool arrangementMode = false) : arrangementMode_(arrangementMode) {}
    POxbeamSongFilter(const POxbeamSongFilter& other) = default;

    static const FFileType& songType();
    static const FFileType& arrangementType();
    const FFileType& getFileType() const override { return arrangementMode_ ? arrangementType() : songType(); }
    bool isArrangementMode() const { return arrangementMode_; }
    [[nodiscard]] bool importInto(MRoot& root) override;
    [[nodiscard]] bool importIntoActiveProject() override;

private:
    bool arrangementMode_ = false;
};

class POxbeamPartFilter : public MImportFilter {
    OX_CLASS(POxbeamPartFilter, MImportFilter)
public:
    POxbeamPartFilter() = default;
    POxbeamPartFilter(const POxbeamPartFilter& other) = default;

    static const FFileType& partType();
    const FFileType& getFileType() const override { return partType(); }
    [[nodiscard]] bool importInto(MRoot& root) override;
    [[nodiscard]] bool importIntoActiveProject() override;
};

// The one handler lives as long as the program's application. No project-filter plug-in can be
// loaded yet, so it offers no imports and no exports.
class PProjectFilterHandler {
public:
    static PProjectFilterHandler& get();
    // The names of the imports and exports the plug-ins offer, and the file types of the imports.
    const std::vector<std::string>& getImportNames() const { return imports_; }
    const std::vector<std::string>& getExportNames() const { return exports_; }
    // The import whose file type has this extension (case ignored); empty when none.
    std::string findImportForExtension(const char* extension) const;
    // Runs the import of that name on the path (null: the plug-in asks for a file); false when
    // there is no such import or it failed.
    bool runImport(const char* name, const char* path);

private:
    std::vector<std::string> imports_, exports_;
};
