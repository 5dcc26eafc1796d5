// Edit-history records: the command they hold and the length of the material it covers.
#include "audio/clips/paudioeditdata.h"

#include "audio/clips/paudiocommand.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(PAudioEditData, 0)

PAudioEditData::PAudioEditData(PAudioCommand* command)
    : position_(command ? command->getStartFrame() : 0), command_(FRef<PAudioCommand>::retain(command))
{
}

PAudioEditData::PAudioEditData(const PAudioEditData& other)
    : FShared(other), name_(other.name_), position_(other.position_), command_(other.command_)
{
}

PAudioEditData::~PAudioEditData() = default;

bool PAudioEditData::isEqual(const CmObject* other) const
{
    return other == this || (other && other == command_.get());
}

bool PAudioEditData::readFrom(FArchive& archive)
{
    CmObject* read = archive.readObject("PAudioCommand", true);
    command_ = FRef<PAudioCommand>::adopt(fCast<PAudioCommand>(read));
    if (read && !command_)
        read->release();
    if (command_)
        position_ = command_->getStartFrame();
    return archive.error == 0;
}

bool PAudioEditData::writeTo(FArchive& archive)
{
    return archive.writeObject(command_.get(), true) && archive.error == 0;
}

int32_t PAudioEditData::getLength(bool clamp) const
{
    if (!command_)
        return 0;
    int64_t length = 0;
    if (command_->isKindOf("PAudioReplaceCommand"))
        length = command_->getInsertedFrames() < 0 ? command_->getInsertedFrames() : command_->getFrames();
    else
        length = int64_t(command_->getFrames()) + command_->getInsertedFrames();
    if (clamp && length < 0)
        length = 0;
    return int32_t(length);
}

const char* PAudioEditData::getDescription() const { return command_ ? command_->getName() : nullptr; }
