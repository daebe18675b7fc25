#pragma once

// Holds an owner's change notice back while it lives and has the owner send it once at its end
// when anything changed, so that a build of many entries (the start, a purge) is drawn once and
// not once per entry. Batches nest; the outermost end sends. The owner keeps a THold named
// hold_, sends through a private Changed() that asks hold_.Pass() first, and befriends its batch.
// Window thread only.
template <typename Owner>
class TChangeBatch {
public:
    class THold {
    public:
        // False while a batch lives: the notice waits for its end.
        bool Pass()
        {
            if (count_ == 0) return true;
            waiting_ = true;
            return false;
        }

    private:
        friend class TChangeBatch;
        int count_ = 0;
        bool waiting_ = false;
    };

    explicit TChangeBatch(Owner& owner) : owner_(owner) { ++owner_.hold_.count_; }
    ~TChangeBatch()
    {
        THold& hold = owner_.hold_;
        if (--hold.count_ > 0 || !hold.waiting_) return;
        hold.waiting_ = false;
        owner_.Changed();
    }
    TChangeBatch(const TChangeBatch&) = delete;
    TChangeBatch& operator=(const TChangeBatch&) = delete;

private:
    Owner& owner_;
};
