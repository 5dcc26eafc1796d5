// TListenerList: an ordered list of borrowed pointers that can be walked while the called entries
// add or remove entries (their own or others) without the walk skipping or repeating anyone.
#pragma once

#include <cstddef>
#include <vector>

// Owned by the object that notifies; guarded by that object's lock, which the walk holds (a
// re-entrant one, so a called entry may change the list on the same thread).
template <class T>
class TListenerList {
public:
    TListenerList() = default;
    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;

    // Entries may appear more than once; each appearance is called.
    void add(T* entry) { entries_.push_back(entry); }
    // Removes the first appearance; false when there is none.
    bool remove(T* entry)
    {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i] != entry)
                continue;
            entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            // Walks under way keep their place: those past the removed entry step back by one.
            for (Walk* walk = walks_; walk; walk = walk->outer)
                if (walk->next > i)
                    --walk->next;
            return true;
        }
        return false;
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    T* at(std::size_t index) const { return entries_[index]; }

    // Calls f on every entry in order, including entries added during the walk.
    template <class F>
    void forEach(F&& f)
    {
        Walk walk{0, walks_};
        walks_ = &walk;
        struct Unlink {
            TListenerList& list;
            Walk& walk;
            ~Unlink() { list.walks_ = walk.outer; }
        } unlink{*this, walk};
        while (walk.next < entries_.size())
            f(entries_[walk.next++]);
    }

private:
    struct Walk {
        std::size_t next;
        Walk* outer;
    };
    std::vector<T*> entries_;
    Walk* walks_ = nullptr; // the walks under way, innermost first
};
