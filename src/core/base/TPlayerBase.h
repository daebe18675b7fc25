#pragma once

#include <cstdint>
#include <memory>

// Common base of players, channels, title records, the database, playlists and DSP settings:
// a kind tag and the validity marker. Objects that are held without being owned are held
// through TWeakRef, which knows when the object is gone without ever reading freed memory.
// Used on the window thread only.
class TPlayerBase {
public:
    enum class TKind : uint8_t {
        Channel = 1,
        SinglePlayer = 2,
        Title = 3,
        MusicDB = 4,
        PlayList = 5,
        DSPSettings = 6
    };
    static constexpr uint32_t kValidMarker = 0x12344321;

    explicit TPlayerBase(TKind kind) : Kind(kind) {}
    virtual ~TPlayerBase() { Marker = 0; }
    TPlayerBase(const TPlayerBase&) = delete;
    TPlayerBase& operator=(const TPlayerBase&) = delete;

    const TKind Kind;
    uint32_t Marker = kValidMarker;

    bool HasValidMarker() const { return Marker == kValidMarker; }

private:
    template <typename T>
    friend class TWeakRef;
    // Expires with the object; weak references watch it.
    std::shared_ptr<const TPlayerBase*> life_ = std::make_shared<const TPlayerBase*>(this);
};

// A non-owning reference that answers null once the object is destroyed.
template <typename T>
class TWeakRef {
public:
    TWeakRef() = default;
    TWeakRef(std::nullptr_t) {}
    TWeakRef(T* object)  // NOLINT: implicit on purpose, like a pointer
        : object_(object),
          life_(object ? std::weak_ptr<const TPlayerBase*>(object->life_)
                       : std::weak_ptr<const TPlayerBase*>())
    {
    }

    // The object, or null when it is gone or not valid.
    T* Get() const
    {
        if (!object_ || life_.expired()) return nullptr;
        return object_->HasValidMarker() ? object_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Identity even after the object is gone, for removing stale entries.
    const void* Address() const { return object_; }

    friend bool operator==(const TWeakRef& a, const TWeakRef& b) { return a.object_ == b.object_; }

private:
    T* object_ = nullptr;
    std::weak_ptr<const TPlayerBase*> life_;
};

template <typename T>
bool IsValid(const TWeakRef<T>& ref)
{
    return ref.Get() != nullptr;
}
