// "file" URLs: the decoded file part names a file of this machine, opened for reading.
#include "frame/graphed/net/furlfilehandler.h"

#include <climits>

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(FUrlFileHandler, 0)

namespace {

FUrlHandler* makeFileHandler(FUrl& url)
{
    return new FUrlFileHandler(&url);
}

FInitializer gFileInit([] { return registerFileHandler(); }, "FUrlFileHandler");
FInitializer gUrlInit([] { return true; }, "FUrl");

} // namespace

bool registerFileHandler()
{
    return registerUrlHandler("file", 0, makeFileHandler);
}

bool FUrlFileHandler::open()
{
    if (!url_ || !gNativeFileSystem)
        return false;
    // The file part follows the host's "/": put it back to make the path absolute.
    CmCString text(url_->file);
    unescapeUrlText(text);
    CmCString full("/");
    full.append(text.getText());
    auto path = FRef<FNPath>::adopt(new FNPath(full.getText(), FPath::kFile));
    FStream* stream = gNativeFileSystem->openStream(path.get(), FFileSystem::kRead | FFileSystem::kShareRead);
    if (!stream)
        return false;
    const int64_t size = gNativeFileSystem->getStreamSize(stream);
    size_ = size > 0 && size <= INT32_MAX ? static_cast<int32_t>(size) : 0;
    stream_ = FRef<FStream>::adopt(stream);
    return true;
}

bool FUrlFileHandler::close()
{
    if (!stream_)
        return false;
    // closeStream takes over the reference.
    FStream* stream = stream_.release();
    return gNativeFileSystem && gNativeFileSystem->closeStream(stream);
}
