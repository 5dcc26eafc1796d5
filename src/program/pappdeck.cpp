// The audio deck's part in the program: its start-up texts on the splash, and its answers to the
// project window about the tracks it has room for and the inputs armed tracks record from.
#include "program/papp.h"

#include "frame/graphed/app/uapplication.h"
#include "project/parrwind.h"
#include "zrtmixer/deck/zrtdeck.h"

namespace {

void showOnSplash(const char* text)
{
    if (UApplication* application = UApplication::get())
        application->setStartupStatus(text);
}

PArrangeController::DeckState deckState(MRoot*)
{
    PArrangeController::DeckState state;
    if (ZRTDeck* deck = ZRTDeck::get()) {
        state.freeAudioChannels = deck->getFreeCount(1);
        state.freeGroupChannels = deck->getFreeCount(4);
    }
    return state;
}

int32_t armedInputs()
{
    ZRTDeck* deck = ZRTDeck::get();
    return deck ? deck->countRecordInputs() : 0;
}

// Before the start-up initialisers run: the deck's own shows its first text.
const bool gSplashInstalled = (ZRTDeck::setStartupStatusShow(&showOnSplash), true);

} // namespace

void PApplication::installDeckAnswers()
{
    PArrangeController::setDeckQuery(&deckState);
    PArrangeController::setArmedChannelCounter(&armedInputs);
}
