// Commands: a named request the user gives from a menu, a key, a bound control or a macro
// (GCommand), a macro that runs other commands as one undo step (GMacroCommand), and the category
// that holds commands (GCommandCategory).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/ukeycode.h"

// Message ids of menu entries and other senders that run a command.
enum GCommandMessage : int32_t {
    kCommandExecute = FMessageId::kMenuItem,   // run the command
    kCommandQueryState = FMessageId::kQueryEnabled, // 1 enabled, -1 disabled
};

// A plain object owned by the category that holds it (which deletes it on release); menu items and
// macros point to it without owning it. Executing it builds a GAction with its category and name
// and dispatches it; the command itself knows nothing of the work. Main thread.
class GCommand : public CmObject {
    OX_CLASS(GCommand, CmObject)
public:
    GCommand() = default;
    // The title is the translated name; the key becomes the first default key.
    GCommand(const char* category, const char* name, const UKeyCode& key);
    // A null or empty title means the translated name.
    GCommand(const char* category, const char* name, const char* title);

    // 1002 executes the command (answer 1), 1003 answers 1 when it is enabled, -1 when not.
    int32_t handleMessage(FMessage& message) override;
    // A bound value that turns non-zero executes the command.
    void update(CmObject* sender, int32_t code) override;
    // The dispatch result (the packed key goes with the action as "KeyCommand" when not 0); -1
    // while a modal window is in front.
    virtual int32_t execute(int32_t keyCode);
    // Asks the receivers through the enable query.
    virtual bool isEnabled();

    const CmCString& getCategory() const { return category_; }
    const CmCString& getName() const { return name_; }
    void setName(const char* name) { name_ = name; }
    const CmCString& getTitle() const { return title_; }
    // A null or empty title means the translated name.
    void setTitle(const char* title);

    // Keys the command was registered with; a key with no byte set is ignored.
    void addDefaultKey(const UKeyCode& key);
    int32_t countDefaultKeys() const { return static_cast<int32_t>(defaultKeys_.size()); }
    // The empty key outside the list.
    UKeyCode getDefaultKey(int32_t index) const;

protected:
    // The title of the action it builds: the title, or the name when the title is empty.
    const char* getActionTitle() const;

private:
    CmCString category_;
    CmCString name_;
    CmCString title_;
    std::vector<UKeyCode> defaultKeys_;
};

// A command of the category "Macro" that runs its steps in order and leaves one undo step for all
// the undoable work they did. The steps are borrowed from their own categories; the command
// manager takes a command out of every macro before it releases it. A macro never contains itself,
// directly or through other macros. Owned like any command; main thread.
class GMacroCommand : public GCommand {
    OX_CLASS(GMacroCommand, GCommand)
public:
    static constexpr const char* kCategory = "Macro";

    GMacroCommand() : GCommand(kCategory, nullptr, static_cast<const char*>(nullptr)) {}
    GMacroCommand(const char* name, const UKeyCode& key) : GCommand(kCategory, name, key) {}
    GMacroCommand(const char* name, const char* title) : GCommand(kCategory, name, title) {}
    // Shares the step pointers.
    GMacroCommand(const GMacroCommand& other) = default;

    // 0 without steps or while a modal window is in front; else the result of the last step run
    // (1 when the steps left an undo step). Stops after a step that answers -1.
    int32_t execute(int32_t keyCode) override;
    // False without steps, else whether the first step is enabled.
    bool isEnabled() override;

    // Each refuses (false) null, a position outside the list and a command that contains this
    // macro (or is it).
    bool appendCommand(GCommand* command);
    bool insertCommand(int32_t index, GCommand* command);
    bool removeCommandAt(int32_t index);
    // The first step that is that command (or has that category and name); it is not released.
    bool removeCommand(GCommand* command);
    bool removeCommand(const char* category, const char* name);
    // Takes every occurrence of the command out of the steps; true when there was one.
    bool removeAll(GCommand* command);
    // The command found or made by the global manager, appended unless it would contain the macro.
    GCommand* addCommand(const char* category, const char* name, const char* title);

    int32_t countCommands() const { return static_cast<int32_t>(steps_.size()); }
    GCommand* getCommandAt(int32_t index) const;
    // True when the command is this macro or is reached from it through the steps of macros.
    bool contains(const GCommand* command) const;

private:
    bool canTake(GCommand* command) const;

    std::vector<GCommand*> steps_; // borrowed
};

// The commands of one category in the order they were added. A plain object owned by the command
// manager; it owns its commands. Main thread.
class GCommandCategory : public CmObject {
    OX_CLASS(GCommandCategory, CmObject)
public:
    GCommandCategory() = default;
    explicit GCommandCategory(const char* name) : name_(name) {}
    // The name and a copy of each command.
    GCommandCategory(const GCommandCategory& other);
    GCommandCategory& operator=(const GCommandCategory&) = delete;
    ~GCommandCategory() override; // releases the commands

    const CmCString& getName() const { return name_; }
    void addCommand(GCommand* command);
    int32_t countCommands() const { return static_cast<int32_t>(commands_.size()); }
    // Null outside the list.
    GCommand* getCommandAt(int32_t index) const;
    // The first command of that name, or null.
    GCommand* findCommand(const char* name) const;
    // Takes the command out of the list without releasing it; false when it is not there.
    bool takeCommand(GCommand* command);
    // The commands in list order (the list may change while the copy is walked).
    const std::vector<GCommand*>& getCommands() const { return commands_; }

private:
    CmCString name_;
    std::vector<GCommand*> commands_; // owned
};
