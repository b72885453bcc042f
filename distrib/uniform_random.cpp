// SPDX-License-Identifier: GPL-3.0-or-later
// Uniform_random: uniform draws in (0, 1) from a combined multiplicative
// congruential generator, and its seeding from the clock.
//
// Reference: P. L'Ecuyer (1988), "Efficient and portable combined random
// number generators", Comm. ACM 31, 742-749: the components
//   s1 <- 40014 s1 mod 2147483563,  s2 <- 40692 s2 mod 2147483399,
// each stepped in 32-bit signed integers by Schrage's decomposition
// (L. Schrage (1979), ACM TOMS 5, 132-138), combined as z = s1 - s2 mod
// 2147483562.
//
// Departures: the draw is z times the decimal constant 4.656613e-10 (not
// 1/2147483563), which keeps it strictly inside (0, 1).  Period about 2.3e18.
//
// Seeding: once at start-up (and whenever Seed_random_from_clock is called),
// a Mersenne twister seeded with the local time of day in milliseconds gives
// two uniform draws r1, r2 in [0, 1); each seed is round(r * 2147483647) + 1,
// rounded half to even.  A draw that rounds to 2147483647 gives 2147483648,
// which wraps to -2147483648; the generator's first step brings such a seed
// into range like any other.
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

#include "distrib/distrib.h"
#include "platform/local_time.h"

std::int32_t Random_seed_1 = 1;
std::int32_t Random_seed_2 = 1;

Extended Uniform_random() {
  std::int32_t k = Random_seed_1 / 53668;
  Random_seed_1 = 40014 * (Random_seed_1 - k * 53668) - k * 12211;
  if (Random_seed_1 < 0) Random_seed_1 += 2147483563;

  k = Random_seed_2 / 52774;
  Random_seed_2 = 40692 * (Random_seed_2 - k * 52774) - k * 3791;
  if (Random_seed_2 < 0) Random_seed_2 += 2147483399;

  std::int32_t z = Random_seed_1 - Random_seed_2;
  if (z < 1) z += 2147483562;
  return static_cast<Extended>(z) * 4.656613e-10L;
}

namespace {

std::int32_t Seed_from_draw(double r) {
  // Wraps to two's complement for 2147483648 (defined since C++20).
  return static_cast<std::int32_t>(static_cast<std::int64_t>(std::nearbyint(r * 2147483647.0)) + 1);
}

std::uint32_t Milliseconds_of_day() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const std::tm local = platform::Local_time(seconds);
  const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                                    milliseconds);
}

// A uniform draw in [0, 1) from two 32-bit outputs, (a + b 2^32) / 2^64, as
// the standard library's canonical draw forms it; written out because that
// one takes a logarithm at run time under some compilers.
double Unit_draw(std::mt19937& source) {
  constexpr double Two_32 = 4294967296.0;
  const double low = source();
  const double high = source();
  const double draw = (low + high * Two_32) / (Two_32 * Two_32);
  return draw < 1 ? draw : 0x1.fffffffffffffp-1;
}

}  // namespace

void Seed_random_from_clock() {
  std::mt19937 source(Milliseconds_of_day());
  const double r1 = Unit_draw(source);
  const double r2 = Unit_draw(source);
  Random_seed_1 = Seed_from_draw(r1);
  Random_seed_2 = Seed_from_draw(r2);
}

namespace {

// Seeds the generator once when the program starts.
const struct Start_up_seeding {
  Start_up_seeding() { Seed_random_from_clock(); }
} start_up_seeding;

}  // namespace
