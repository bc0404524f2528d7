// The program's room under an address-space limit: a command lowers the
// soft limit by the room, a lent room gives the user's limit back inside it,
// rooms nest in any order and each puts back what it found, and the room a
// command has follows what the process maps. The limits set here lie far
// above what any process of the test maps (the sanitizers' shadow included),
// so that nothing runs out while they are set.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "model/memory_room.h"

namespace {

constexpr rlim_t user_limit = rlim_t(1) << 50;

rlim_t softLimit() {
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  return limit.rlim_cur;
}

// Sets the soft limit for one test, and puts the one found back.
class LimitGuard {
public:
  explicit LimitGuard(rlim_t soft) {
    getrlimit(RLIMIT_AS, &found_);
    struct rlimit limit = found_;
    limit.rlim_cur = soft;
    ok_ = (limit.rlim_max == RLIM_INFINITY || soft <= limit.rlim_max) &&
          setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~LimitGuard() { setrlimit(RLIMIT_AS, &found_); }
  bool ok() const { return ok_; }

private:
  struct rlimit found_;
  bool ok_ = false;
};

TEST(CommandRoom, LowersTheLimitByTheRoomAndLentRoomsNestInAnyOrder) {
  LimitGuard guard(user_limit);
  ASSERT_TRUE(guard.ok());
  const rlim_t lowered = user_limit - program_room_bytes;
  {
    CommandRoom command;
    EXPECT_EQ(softLimit(), lowered);
    {
      ToolkitRoom toolkit;  // a progress dialog yields to the event loop
      EXPECT_EQ(softLimit(), user_limit);
      {
        CommandRoom paint;  // a paint from that loop is a command again
        EXPECT_EQ(softLimit(), lowered);
        {
          ToolkitRoom driver;  // the GL driver's own work in the paint
          EXPECT_EQ(softLimit(), user_limit);
        }
        EXPECT_EQ(softLimit(), lowered);
      }
      EXPECT_EQ(softLimit(), user_limit);
    }
    EXPECT_EQ(softLimit(), lowered);
    CommandRoom nested;
    EXPECT_EQ(softLimit(), lowered);
  }
  EXPECT_EQ(softLimit(), user_limit);
  {
    ToolkitRoom outside;  // no command: nothing to lend
    EXPECT_EQ(softLimit(), user_limit);
  }
}

TEST(CommandRoom, TheLimitComesBackWhenTheCommandEndsByAnException) {
  LimitGuard guard(user_limit);
  ASSERT_TRUE(guard.ok());
  try {
    CommandRoom command;
    ToolkitRoom toolkit;
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(softLimit(), user_limit);
}

TEST(CommandRoom, WithoutALimitNothingIsLowered) {
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  if (limit.rlim_max != RLIM_INFINITY) GTEST_SKIP() << "a hard limit is set";
  LimitGuard guard(RLIM_INFINITY);
  ASSERT_TRUE(guard.ok());
  CommandRoom command;
  EXPECT_EQ(softLimit(), RLIM_INFINITY);
  EXPECT_GT(memoryRoom(), 0);  // what the system has available
}

// The room is the user's limit less the program's room and what is mapped,
// inside a command as outside one.
TEST(MemoryRoom, IsTheLimitLessTheProgramsRoomAndWhatIsMapped) {
  LimitGuard guard(user_limit);
  ASSERT_TRUE(guard.ok());
  const long long mapped = mappedBytes();
  ASSERT_GT(mapped, 0);
  const long long expected = static_cast<long long>(user_limit) - program_room_bytes - mapped;
  constexpr long long slack = 64LL << 20;  // what the process maps between the readings
  EXPECT_NEAR(static_cast<double>(memoryRoom()), static_cast<double>(expected), slack);
  CommandRoom command;
  EXPECT_NEAR(static_cast<double>(memoryRoom()), static_cast<double>(expected), slack);
}

}  // namespace
