// PTimeEditController: the time scale, snap switch, cursor and snapper of a time editor.
#include "timeedit/ptimeeditcontroller.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uvalue.h"
#include "timeedit/ptimescale.h"
#include "timeedit/ptimesnapper.h"
#include "transport/tgtransport.h"

OX_UNREGISTERED_CLASS(PTimeEditController)

PTimeEditController::PTimeEditController()
    : timeScale_(FRef<PTimeScale>::adopt(new PTimeScale)), snapState_(FRef<UValue>::adopt(new UIntValue(0, 1)))
{
    snapState_->setTag(kSnapStateTag);
}

PTimeEditController::~PTimeEditController() = default;

void PTimeEditController::setTimeScale(PTimeScale* scale) { timeScale_ = FRef<PTimeScale>::retain(scale); }

bool PTimeEditController::isSnapOn() const { return snapState_ && snapState_->getValue() != 0; }

void PTimeEditController::setSnapper(PTimeSnapper* snapper) { snapper_ = FRef<PTimeSnapper>::retain(snapper); }

bool PTimeEditController::isTransportRunning() const
{
    TGTransport* transport = TGTransport::get();
    return transport && transport->getState() == TGTransport::kStarted;
}

int32_t PTimeEditController::getModifiersNow() const
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

namespace {
bool gColorizeEventBackground = true;
} // namespace

bool PTimeEditController::isColorizeEventBackground() { return gColorizeEventBackground; }

void PTimeEditController::setColorizeEventBackground(bool on) { gColorizeEventBackground = on; }
