// FScopedStream: holds a stream from the native file system for the length of one operation and ends
// it when the holder goes out of scope.
#pragma once

#include <exception>

#include "frame/storage/fnfilesystem.h"

// A stack object of the code that opened the stream, on that code's thread. It is made only for a
// stream that is not null. Leaving the scope normally ends the stream with closeStream (an error the
// stream recorded is not reported: callers who need it close the stream themselves). When an
// exception leaves the scope, the stream is released without being put in place, so that a
// half-written replacement never replaces the old file.
class FScopedStream {
public:
    explicit FScopedStream(FStream* stream) : stream_(stream), exceptions_(std::uncaught_exceptions()) {}
    ~FScopedStream()
    {
        if (!stream_)
            return;
        if (std::uncaught_exceptions() > exceptions_ || !gNativeFileSystem)
            stream_->release();
        else
            gNativeFileSystem->closeStream(stream_, nullptr, nullptr);
    }
    FScopedStream(const FScopedStream&) = delete;
    FScopedStream& operator=(const FScopedStream&) = delete;

    FStream* get() const { return stream_; }
    FStream* operator->() const { return stream_; }

private:
    FStream* stream_;
    int exceptions_;
};
