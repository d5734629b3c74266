#pragma once
#include <cstdint>
#include <type_traits>

namespace Host {

class Object;

// Shared liveness record of one object. Weak handles hold it; the object clears
// `target` when it is destroyed, and the record goes when the last handle lets go.
struct Anchor {
    Object* target = nullptr;
    uint32_t handles = 0;
    bool ownerAlive = true;
};

// Base of everything a weak handle can point at: scene objects and components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Anchor* GetAnchor() const { return anchor_; }
    uint64_t InstanceId() const { return id_; }

private:
    Anchor* anchor_;
    uint64_t id_;
};

// A weak handle: reads as empty once its target is destroyed. Copying never allocates.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Assign(other.anchor_, other.ptr_);
    }
    Ref(const Ref& other) { Assign(other.anchor_, other.ptr_); }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Anchor* a = other.anchor_;
            T* p = other.ptr_;
            if (a) ++a->handles;
            Release();
            anchor_ = a;
            ptr_ = p;
        }
        return *this;
    }
    ~Ref() { Release(); }

    void Reset(T* target = nullptr);

    T* Get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    void Assign(Anchor* a, T* p) {
        anchor_ = a;
        ptr_ = p;
        if (anchor_) ++anchor_->handles;
    }
    void Release() {
        if (anchor_ && --anchor_->handles == 0 && !anchor_->ownerAlive) delete anchor_;
        anchor_ = nullptr;
        ptr_ = nullptr;
    }
    Anchor* anchor_ = nullptr;
    T* ptr_ = nullptr;
};


template <class T>
void Ref<T>::Reset(T* target) {
    Release();
    if (!target) return;
    const Object* obj = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        obj = target;
    } else {
        obj = dynamic_cast<const Object*>(target);
    }
    if (!obj) return;
    Assign(obj->GetAnchor(), target);
}

} // namespace Host
