#pragma once
// Reference counting shared by every port object. Not a Windows interface: the ports' own helper.
//
//   class Stream final : public ComObject<IStream> { ... };
//
// The object starts with one reference, owned by whoever created it.

#include "unknwn.h"

#include <atomic>

template <class Interface>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

// Releases an interface pointer and nulls it; the usual SAFE_RELEASE.
template <class T>
void portRelease(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}
