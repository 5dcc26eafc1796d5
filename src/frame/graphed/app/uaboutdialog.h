// UAboutDialog: the program's picture (or its name) with labels and a start-up status text, shown as
// the splash window during start-up and as the about box.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/umodaldialog.h"
#include "platform/window/wintypes.h"

class UBitmap;
class UFont;
class ULabel;

// Made by the application's showAbout and kept in its about window until closeAbout (splash) or the
// click that ends it (about box). Main thread.
//
// The splash stands in a window of its own, in front, centred on the primary monitor, because it is
// up before the frame window shows; the dialog's views are the layout it draws there. The about box
// is an ordinary modal dialog in the frame.
class UAboutDialog : public UModalDialog {
public:
    static constexpr int32_t kNameWidth = 300;
    static constexpr int32_t kNameHeight = 200;
    // Label placement flags of addLabelInset.
    static constexpr int32_t kInsetLeft = 0x01;
    static constexpr int32_t kInsetRight = 0x02;
    static constexpr int32_t kInsetTop = 0x10;
    static constexpr int32_t kInsetBottom = 0x20;

    // `bitmapId`: one of the program's pictures; without it the dialog shows the application's name
    // on 300 x 200 pixels.
    UAboutDialog(bool splash, const char* title, int32_t bitmapId, bool framed);
    UAboutDialog(const UAboutDialog&) = delete;
    UAboutDialog& operator=(const UAboutDialog&) = delete;
    ~UAboutDialog() override;

    // Shows the splash and paints it at once, or runs the about box until a click ends it.
    void open();
    ULabel* addLabel(const URect& rect, const char* text, const UFont* font, int32_t alignment);
    // A label in the dialog's bounds moved in from the edges the flags name.
    ULabel* addLabelInset(const char* text, const UFont* font, int32_t flags, int32_t dx, int32_t dy);
    void setStatusLabel(ULabel* label) { status_ = label; }
    ULabel* getStatusLabel() const { return status_; }
    // The status label shows the text and the splash is painted at once; nothing without a label.
    void setStatusText(const char* text);

    bool isSplash() const { return splash_; }
    bool hasPicture() const { return bitmap_.get() != nullptr; }
    const URect& getContentRect() const { return content_; }
    platform::WindowHandle getSplashWindow() const { return splashWindow_; }
    // Draws the splash into its window and shows it.
    void paintSplash();
    bool close() override;

protected:
    // A plain click ends the about box; a drag does not.
    void onDialogMouseDown(const UPoint& where) override;

private:
    class ComponentListener;
    void openSplashWindow();

    bool splash_;
    ULabel* status_ = nullptr; // a child view
    FRef<UBitmap> bitmap_;
    URect content_;
    platform::WindowHandle splashWindow_ = 0;
    std::unique_ptr<ComponentListener> listener_;
};
