// The threads panel: measuring the global thread list on idle steps and drawing one load bar per
// thread.
#include "frame/graphed/app/uthreadspanel.h"

#include <cstdio>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fthreadlist.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"

OX_REGISTER_CLASS(UThreadsPanel, 0)

namespace {
UTranslatableString gPerformance("Performance");

constexpr int32_t kPanelStyle = 0x22D2;
constexpr int32_t kBarInset = 2;
constexpr int32_t kBackgroundColor = 0;

// Ticks of the last measurement, shared by every open panel so that two panels do not measure twice.
int32_t gLastMeasure = 0;

// Fills the panel's client area with one bar per listed thread, an equal band each from the top.
class ThreadMeterView : public UView {
public:
    explicit ThreadMeterView(const URect& rect) : UView(rect, nullptr) {}

    bool draw(const URect&) override
    {
        UDrawPort port(this);
        URect bounds;
        getBounds(bounds);
        port.setBrush(kBackgroundColor);
        port.fillRect(bounds);
        FThreadList* list = FThreadList::get();
        if (!list)
            return true;
        const std::vector<FThreadList::Load> loads = list->getLoads();
        if (loads.empty())
            return true;
        const int32_t count = static_cast<int32_t>(loads.size());
        const int32_t rowHeight = bounds.getHeight() / count;
        const int32_t width = bounds.getWidth();
        UScheme* scheme = getScheme();
        for (int32_t i = 0; i < count; ++i) {
            URect bar(0, i * rowHeight, width, (i + 1) * rowHeight);
            bar.inset(kBarInset, kBarInset);
            char text[128];
            UThreadsPanel::formatThreadName(text, sizeof text, loads[i].name.c_str(), loads[i].handle);
            scheme->drawValueBar(port, bar, loads[i].load, text);
        }
        return true;
    }
};
} // namespace

UThreadsPanel::UThreadsPanel() : UPanel(URect(50, 50, 250, 198), kPanelStyle, gPerformance.getText())
{
    UPoint client;
    getClientSize(client);
    addView(new ThreadMeterView(URect(0, 0, client.x, client.y)));
    autoSize(0, 0);
    if (UController* controller = UController::get())
        controller->addIdleListener(this);
}

UThreadsPanel::~UThreadsPanel()
{
    if (UController* controller = UController::get())
        controller->removeIdleListener(this);
}

int32_t UThreadsPanel::handleMessage(FMessage& message)
{
    if (!message.isId(FMessageId::kIdle))
        return UPanel::handleMessage(message);
    const int32_t now = UController::getTicks();
    if (now - gLastMeasure >= kMeasureInterval) {
        gLastMeasure = now;
        if (FThreadList* list = FThreadList::get())
            list->update();
        invalidate();
        paint(false);
    }
    return 1;
}

void UThreadsPanel::toggle()
{
    UDesktop* desktop = UDesktop::get();
    if (UWindow* open = desktop ? desktop->findWindow(kClassName, nullptr) : nullptr) {
        open->onCloseRequest();
        return;
    }
    auto* panel = new UThreadsPanel();
    panel->show();
}

void UThreadsPanel::formatThreadName(char* out, int32_t size, const char* name, int32_t handle)
{
    if (name && *name)
        std::snprintf(out, static_cast<size_t>(size), "%s", name);
    else
        std::snprintf(out, static_cast<size_t>(size), "Thread %X", static_cast<unsigned>(handle));
}
