// The relations of a solo and mute state and the steps that carry a change along them.
#include "devices/psolomutestate.h"

#include <algorithm>

#include "devices/pstudio.h"

namespace {

bool listed(const PSoloMuteState::List* list, const PSoloMuteState* state)
{
    return list && std::find(list->begin(), list->end(), state) != list->end();
}

void unlist(PSoloMuteState::List& list, const PSoloMuteState* state)
{
    auto it = std::find(list.begin(), list.end(), state);
    if (it != list.end())
        list.erase(it);
}

} // namespace

PSoloMuteState& PSoloMuteState::operator=(const PSoloMuteState& other)
{
    flags_ = other.flags_;
    return *this;
}

PSoloMuteState::~PSoloMuteState()
{
    if (followers_) {
        for (PSoloMuteState* follower : *followers_)
            follower->clearParentIf(this);
        delete followers_;
        followers_ = nullptr;
    }
    leaveLinkGroup();
    if (parent_)
        parent_->removeFollower(this);
}

void PSoloMuteState::restoreUserMute()
{
    if (isMute() != getUserMute())
        setMute(applyMute(getUserMute()));
}

// ---- Followers ----

void PSoloMuteState::addFollower(PSoloMuteState* state)
{
    if (!state || state == this)
        return;
    if (!followers_)
        followers_ = new List;
    followers_->push_back(state);
    state->setParent(this);
}

void PSoloMuteState::removeFollower(PSoloMuteState* state)
{
    if (!followers_)
        return;
    unlist(*followers_, state);
    if (state)
        state->clearParentIf(this);
    if (followers_->empty()) {
        delete followers_;
        followers_ = nullptr;
    }
}

void PSoloMuteState::setParent(PSoloMuteState* state)
{
    if (state != this)
        parent_ = state;
}

void PSoloMuteState::clearParentIf(PSoloMuteState* state)
{
    if (parent_ == state)
        parent_ = nullptr;
}

bool PSoloMuteState::hasSoloedFollower() const
{
    return followers_ && std::any_of(followers_->begin(), followers_->end(), [](auto* f) { return f->isSolo(); });
}

// ---- Link groups ----

void PSoloMuteState::link(PSoloMuteState* state)
{
    if (!state || state == this)
        return;
    if (state->linkGroup_ != linkGroup_ || !linkGroup_)
        state->leaveLinkGroup();
    else
        unlist(*linkGroup_, state); // already a member: it moves to the end
    if (!linkGroup_)
        linkGroup_ = new List;
    linkGroup_->push_back(state);
    state->linkGroup_ = linkGroup_;
    if (!listed(linkGroup_, this))
        linkGroup_->push_back(this);
}

void PSoloMuteState::unlink(PSoloMuteState* state)
{
    if (!state || !listed(linkGroup_, state))
        return;
    List* group = linkGroup_;
    unlist(*group, state);
    state->linkGroup_ = nullptr;
    if (group->size() == 1) {
        group->front()->linkGroup_ = nullptr;
        delete group;
    }
}

void PSoloMuteState::leaveLinkGroup()
{
    if (!linkGroup_)
        return;
    List* group = linkGroup_;
    unlist(*group, this);
    linkGroup_ = nullptr;
    if (group->size() == 1) {
        group->front()->linkGroup_ = nullptr;
        delete group;
    } else if (group->empty()) {
        delete group;
    }
}

bool PSoloMuteState::isLinkedWith(const PSoloMuteState* state) const { return listed(linkGroup_, state); }

PSoloMuteState::List PSoloMuteState::otherLinked() const
{
    List others;
    if (linkGroup_)
        for (PSoloMuteState* member : *linkGroup_)
            if (member != this)
                others.push_back(member);
    return others;
}

// ---- Propagation ----

void PSoloMuteState::soloLinked(bool on)
{
    for (PSoloMuteState* member : otherLinked())
        if (member->isSolo() != on)
            PStudio::getInstance().setSoloState(member, on);
}

void PSoloMuteState::muteLinked(bool on)
{
    for (PSoloMuteState* member : otherLinked())
        if (member->isMute() != on)
            PStudio::getInstance().setMute(member, on);
}

void PSoloMuteState::soloFollowers(bool on)
{
    if (!followers_)
        return;
    for (PSoloMuteState* follower : List(*followers_))
        PStudio::getInstance().setSoloState(follower, on);
}

void PSoloMuteState::muteFollowers(bool on)
{
    if (!followers_)
        return;
    for (PSoloMuteState* follower : List(*followers_))
        PStudio::getInstance().setMute(follower, on);
}

void PSoloMuteState::updateParentSolo(bool on)
{
    if (!parent_)
        return;
    if (on) {
        if (!parent_->isSolo())
            PStudio::getInstance().applySolo(parent_, true);
        return;
    }
    if (!parent_->isSolo() || parent_->hasSoloedFollower())
        return;
    PStudio::getInstance().applySolo(parent_, false);
}
