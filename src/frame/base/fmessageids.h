// The ids of the messages (FMessage) that travel between the framework's parts, in one place: the
// numbers are fixed, since modules and stored command tables pass them as plain numbers.
#pragma once

#include <cstdint>

namespace FMessageId {

// A window to its controller (attribute "Window" where given): may it close (-1 refuses); a move
// or resize by the user begins and ends; its style changed ("OldSize", the client rectangle before);
// it was maximised or restored ("state" 1 or 0).
constexpr int32_t kWindowCloseRequest = 0;
constexpr int32_t kWindowEnterSizeMove = 3;
constexpr int32_t kWindowExitSizeMove = 4;
constexpr int32_t kWindowStyleChanged = 5;
constexpr int32_t kWindowMaximized = 6;
// A title bar's button was pressed ("Control", the button's tag): posted to the title bar itself.
constexpr int32_t kTitleBarControl = 2;

// The controller's idle step, every 10 ms, to its idle listeners.
constexpr int32_t kIdle = 1000;
// A timer's tick to its owner, with the attribute "Timer".
constexpr int32_t kTimerTick = 1001;
// A menu item or command was chosen: do it (attributes "Tag", "Menu", "Item").
constexpr int32_t kMenuItem = 1002;
// Is this menu item or command enabled: 1 enabled, -1 disabled.
constexpr int32_t kQueryEnabled = 1003;
// A command line handed over by a second instance of the program.
constexpr int32_t kCommandLine = 1004;

// Actions, by category and name: handle the request (non-zero when handled).
constexpr int32_t kActionExecute = 2000;
// Actions: positive enabled, negative disabled, 0 no opinion.
constexpr int32_t kActionQueryState = 2001;
// Actions: do, undo and redo the work.
constexpr int32_t kActionDo = 2002;
constexpr int32_t kActionUndo = 2003;
constexpr int32_t kActionRedo = 2004;
// A view asks for its context menu.
constexpr int32_t kContextMenuRequest = 2005;

// The finder: start a search now; press "Accept" / "Close" of a finder dialog once the search has
// returned; the result list changed; show the status text "Loc"; the search thread has ended; close
// a finder window once the search on the main thread has returned.
constexpr int32_t kFinderStart = 9999;
constexpr int32_t kFinderAccept = 10000;
constexpr int32_t kFinderClose = 10001;
constexpr int32_t kFinderResultsChanged = 10002;
constexpr int32_t kFinderStatusText = 10003;
constexpr int32_t kFinderSearchEnded = 10004;
constexpr int32_t kFinderCloseWindow = 10005;

} // namespace FMessageId
