// FUrlFileHandler: opens a "file" URL's file for reading through the machine's file system.
#pragma once

#include "frame/graphed/net/furl.h"

// Made by the "file" factory for one URL, which owns it; one thread uses it at a time.
class FUrlFileHandler : public FUrlHandler {
    OX_CLASS(FUrlFileHandler, FUrlHandler)
public:
    explicit FUrlFileHandler(FUrl* url = nullptr) : FUrlHandler(url) {}
    FUrlFileHandler(const FUrlFileHandler& other) : FUrlHandler(other), size_(other.size_) {}

    [[nodiscard]] bool open() override;
    bool close() override;
    int32_t getContentLength() override { return size_; }

private:
    int32_t size_ = 0;
};

// Registers "file" (no default port); the start-up initialiser calls it.
bool registerFileHandler();
