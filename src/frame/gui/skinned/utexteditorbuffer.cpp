// The text editor buffer: its own reference count, its text, and its stored form.
#include "frame/gui/skinned/utexteditorbuffer.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"
#include "frame/gui/skinned/utexteditorwindow.h"

OX_REGISTER_CLASS(UTextEditorBuffer, 0)

void UTextEditorBuffer::release()
{
    if (--count_ <= 0)
        delete this;
}

std::string UTextEditorBuffer::getText() const
{
    const auto* data = reinterpret_cast<const char*>(getData());
    if (!data)
        return {};
    const uint32_t limit = getSize();
    const void* end = std::memchr(data, 0, limit);
    return std::string(data, end ? static_cast<const char*>(end) - data : limit);
}

void UTextEditorBuffer::setText(const std::string& text)
{
    setSize(static_cast<uint32_t>(text.size() + 1));
    clear();
    (void)append(text.data(), static_cast<uint32_t>(text.size()));
    (void)appendByte(0);
}

bool UTextEditorBuffer::readFrom(FArchive& archive)
{
    // Read whole before anything changes, so a damaged record leaves the text as it was.
    CmBuffer text;
    int32_t caret = 0, reserved = 0;
    if (!text.readFrom(archive) || !archive.stream->readInt32(&caret) || !archive.stream->readInt32(&reserved) ||
        !archive.stream->readInt32(&reserved))
        return false;
    CmBuffer::operator=(text);
    caret_ = caret;
    if (view_) {
        view_->setText(getText().c_str());
        view_->setCaret(caret_);
    }
    return true;
}

bool UTextEditorBuffer::writeTo(FArchive& archive)
{
    if (view_ && view_->hasControl()) {
        view_->getText(*this);
        caret_ = view_->getCaret();
    }
    return CmBuffer::writeTo(archive) && archive.stream->writeInt32(caret_) && archive.stream->writeInt32(0) &&
           archive.stream->writeInt32(0);
}
