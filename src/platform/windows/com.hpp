// COM plumbing for WebView2 without the WRL callback library (which MinGW does not have): an
// owning interface pointer and a completion or event handler made from a function.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

namespace tavorin::windows {

// An owning reference to a COM interface.
template <typename T>
class Com {
 public:
  Com() = default;
  explicit Com(T* adopted) : ptr_(adopted) {}
  Com(const Com& other) : ptr_(other.ptr_) {
    if (ptr_ != nullptr) {
      ptr_->AddRef();
    }
  }
  Com(Com&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  Com& operator=(Com other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~Com() { reset(); }

  // Adds a reference of our own to a borrowed pointer.
  static Com retain(T* borrowed) {
    if (borrowed != nullptr) {
      borrowed->AddRef();
    }
    return Com(borrowed);
  }

  void reset() {
    if (T* old = std::exchange(ptr_, nullptr)) {
      old->Release();
    }
  }
  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // For an out parameter: releases what is held first.
  T** put() {
    reset();
    return &ptr_;
  }

  // The same object's interface `U` (its IID given), or empty.
  template <typename U>
  Com<U> query(REFIID iid) const {
    Com<U> out;
    if (ptr_ != nullptr) {
      ptr_->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
    }
    return out;
  }

 private:
  T* ptr_ = nullptr;
};

// A handler object implementing `Interface` (one Invoke(Args...) method) by a function. COM
// objects own themselves: the last Release() deletes it.
template <typename Interface, typename... Args>
class Handler final : public Interface {
 public:
  using Function = std::function<HRESULT(Args...)>;

  // Returned with one reference, which the caller passes on (Com<Interface> adopts it).
  static Com<Interface> make(REFIID iid, Function function) {
    return Com<Interface>(new Handler(iid, std::move(function)));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) {
      return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  Handler(REFIID iid, Function function) : iid_(iid), function_(std::move(function)) {}
  ~Handler() = default;

  IID iid_;
  Function function_;
  std::atomic<ULONG> references_{1};
};

// A string the callee allocated with CoTaskMemAlloc, freed when this goes.
class CoString {
 public:
  CoString() = default;
  ~CoString() { CoTaskMemFree(text_); }
  CoString(const CoString&) = delete;
  CoString& operator=(const CoString&) = delete;
  LPWSTR* put() { return &text_; }
  const wchar_t* get() const { return text_ != nullptr ? text_ : L""; }

 private:
  LPWSTR text_ = nullptr;
};

}  // namespace tavorin::windows
