// The one owning template: each resource is released exactly once, moves
// hand it over, copies exist only where the traits can take a reference.
#include <gtest/gtest.h>

#include <type_traits>

#include "base/com_handles.h"
#include "base/handles.h"
#include "base/internet_handles.h"

namespace {

// A COM object that counts its references.
class CountedUnknown : public IUnknown {
 public:
  ULONG references = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
};

int closed = 0;
struct CountingTraits {
  using Handle = int;
  static Handle Invalid() { return 0; }
  static void Close(Handle) { ++closed; }
};

}  // namespace

TEST(UniqueResource, ReleasesOnceThroughMovesAndResets) {
  closed = 0;
  {
    UniqueResource<CountingTraits> a(7);
    UniqueResource<CountingTraits> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), 7);
    b.Reset(7);  // the same handle again is not released
    EXPECT_EQ(closed, 0);
    b.Reset(8);
    EXPECT_EQ(closed, 1);
    const int handedOver = b.Release();
    EXPECT_EQ(handedOver, 8);
    *b.Put() = 9;
  }
  EXPECT_EQ(closed, 2);
  static_assert(!std::is_copy_constructible_v<UniqueResource<CountingTraits>>);
  static_assert(!std::is_copy_constructible_v<UniqueInternetHandle>);
  static_assert(!std::is_copy_constructible_v<UniqueGpBitmap>);
}

TEST(UniqueResource, ComPointersCountReferences) {
  CountedUnknown object;
  {
    ex_com::ComPtr<IUnknown> first(&object);  // adopts the initial reference
    ex_com::ComPtr<IUnknown> second = first;  // a copy takes its own
    EXPECT_EQ(object.references, 2u);
    ex_com::ComPtr<IUnknown> third = std::move(second);
    EXPECT_EQ(object.references, 2u);
    third.Reset();
    EXPECT_EQ(object.references, 1u);
  }
  EXPECT_EQ(object.references, 0u);
}

TEST(UniqueResource, VariantClearsWhatItHolds) {
  CountedUnknown object;
  {
    VARIANT raw;
    VariantInit(&raw);
    raw.vt = VT_UNKNOWN;
    raw.punkVal = &object;
    ex_com::UniqueVariant held(raw);
    EXPECT_TRUE(held);
    ex_com::UniqueVariant moved = std::move(held);
    EXPECT_FALSE(held);
    EXPECT_EQ(object.references, 1u);
  }
  EXPECT_EQ(object.references, 0u);

  ex_com::UniqueVariant text = ex_com::VariantFromText(std::wstring_view(L"a\0b", 3));
  ASSERT_EQ(text.Get().vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(text.Get().bstrVal), 3u);  // embedded NULs survive
  EXPECT_EQ(ex_com::VariantFromLong(-4).Get().lVal, -4);
  EXPECT_EQ(ex_com::VariantFromBool(true).Get().boolVal, VARIANT_TRUE);
}

TEST(UniqueResource, ComApartmentPairsInitialisation) {
  {
    ex_com::ComApartment apartment;
    ASSERT_TRUE(apartment.Initialised());
    ex_com::ComApartment copy = apartment;  // its own reference
    EXPECT_TRUE(copy.Initialised());
  }
  // Both references were given back: the thread is uninitialised again, so
  // a fresh CoInitialize is the first one (S_OK, not S_FALSE).
  const HRESULT again = CoInitialize(nullptr);
  EXPECT_EQ(again, S_OK);
  if (SUCCEEDED(again)) CoUninitialize();
}
