// The file filter's defaults and the export of an object into a file the user chooses.
#include "frame/gui/controls/ufilefilter.h"

#include <exception>

#include "frame/base/fclass.h"
#include "frame/base/flog.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(UFileFilter, 0)

namespace {
UTranslatableString gExportText("Export");
UTranslatableString gCouldNotExportText("Could not export");
} // namespace

UFileFilter::UFileFilter(FStream* stream, const char* className, const FFileType& type)
    : stream_(stream), fileType_(type), className_(className)
{
}

bool UFileFilter::readObject(CmObject*) { return false; }
bool UFileFilter::canRead() const { return false; }
bool UFileFilter::writeObject(CmObject*) { return false; }
bool UFileFilter::canWrite() const { return false; }

bool UFileFilter::acceptsObject(const CmObject* object) const
{
    return object && object->isClass(className_.getText());
}

bool UFileFilter::exportObject(CmObject* object)
{
    if (!canWrite())
        return false;
    CmCString title(gExportText.getText());
    title.append(" ").append(fileType_.getDescription().getText());
    auto path = FRef<FNPath>::adopt(UPathChooser::chooseFile(true, title.getText(), &fileType_, nullptr));
    if (!path)
        return false;

    // The data go to a temporary file beside the target, which takes the target's place only when
    // everything was written: the file the user agreed to replace survives a failed export.
    auto stream = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kWrite));
    bool written = false;
    if (stream->createReplacing(path.get())) {
        setOwner(stream.get());
        try {
            written = writeObject(object);
        } catch (const std::exception& error) {
            fLog(FLog::kStorage, "export: writing failed: %s", error.what());
        } catch (...) {
            fLog(FLog::kStorage, "export: writing failed");
        }
        setOwner(nullptr);
        written = written && !stream->hasError() && stream->commit();
    }
    stream.reset(); // an uncommitted temporary file goes with the stream
    if (written)
        return true;
    CmCString message(gCouldNotExportText.getText());
    message.append(" ").append(path->getName().getText());
    UAlert::show(message.getText());
    return false;
}
