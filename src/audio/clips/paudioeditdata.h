// PAudioEditData: one record of a clip's edit history: the command of a destructive edit still
// applied to the clip's audio and where that edit's range begins now.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"

class PAudioCommand;

// Reference-counted; the clip's history holds one reference to each record. Main thread.
class PAudioEditData : public FShared {
    OX_CLASS(PAudioEditData, FShared)
public:
    PAudioEditData() = default;
    // Retains the command; the position is its start frame.
    explicit PAudioEditData(PAudioCommand* command);
    // The same command, its own name and position.
    PAudioEditData(const PAudioEditData& other);
    ~PAudioEditData() override;

    // The record itself and its own command, so that a search by command finds the record.
    bool isEqual(const CmObject* other) const override;
    // The command, as an object of class "PAudioCommand".
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    PAudioCommand* getCommand() const { return command_.get(); }
    int64_t getPosition() const { return position_; }
    void setPosition(int64_t position) { position_ = position; }
    // The frames the edit covers now; with clamp never below 0.
    int32_t getLength(bool clamp) const;
    // The text of the edit; null without a command.
    const char* getDescription() const;

private:
    CmCString name_;
    int64_t position_ = 0;
    FRef<PAudioCommand> command_;
};
