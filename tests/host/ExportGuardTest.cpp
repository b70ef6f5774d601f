// No exception leaves the PCB module's exports: every PcbApi_ function of
// the importer's list is called with empty arguments while each refusal
// and each progress step throws, as memory running out inside the module
// would. Each call must come back, and each that failed inside must say so
// among the refused calls.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "Module.h"
#include "PcbApiExports.h"
#include "support/HostFixture.h"

namespace {

template <class Result, class... Args>
void CallWithNothing(Result(PCB9_CALL* function)(Args...)) {
  static_cast<void>(function(Args{}...));
}

struct TExport {
  const char* Name;
  void (*Call)();
};

const std::vector<TExport>& Exports() {
  static const std::vector<TExport> exports = {
#define PCBAPI(Ret, Name, Params, Default, Form) {#Name, [] { CallWithNothing(&Name); }},
#include "hostapi/PcbApiList.h"
#undef PCBAPI
  };
  return exports;
}

class ExportGuard : public pcb9test::THostFixture {
 protected:
  void TearDown() override {
    morvik::SetRefusalObserver(nullptr);
    THostFixture::TearDown();
  }
};

TEST_F(ExportGuard, NoExceptionLeavesAnyPcbApiExport) {
  morvik::SetRefusalObserver([](const morvik::THostError&) { throw std::bad_alloc(); });
  Session().SetProgressListener([](const morvik::TProgress&) { throw std::bad_alloc(); });
  size_t failedInside = 0;
  for (const TExport& e : Exports()) {
    const size_t before = morvik::HostErrors().size();
    EXPECT_NO_THROW(e.Call()) << e.Name;
    const auto& errors = morvik::HostErrors();
    if (errors.size() == before) continue;  // the call needed nothing that throws
    ++failedInside;
    EXPECT_EQ(errors.back().Call, e.Name);
    EXPECT_EQ(errors.back().Why, "not finished: out of memory") << e.Name;
  }
  // Nearly every export refuses an empty handle: the check is not empty.
  EXPECT_GT(failedInside, Exports().size() * 3 / 4) << failedInside << " of " << Exports().size();
}

}  // namespace
