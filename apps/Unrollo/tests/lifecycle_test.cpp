// Unrollo's life on either phone family: started on an archive it extracts it inside main and
// releases itself, leaving nothing behind.
#include "unrollo_fixture.h"

namespace {

using namespace unrollo_test;

class UnrolloLife : public UnrolloTest {};

TEST_P(UnrolloLife, ExtractsAndUnloads) {
  boot_family();
  extract(archive_of({stored("a.txt", "first"), folder("d"), stored("d\\b.txt", "second")}));
  EXPECT_EQ(listing(kFolder), (std::vector<std::string>{"a.txt", "d\\", "d\\b.txt"}));
  EXPECT_EQ(out("d\\b.txt"), "second");
  EXPECT_TRUE(ended("Unrollo"));
}

PHONE_FAMILIES(UnrolloLife);

}  // namespace
