#pragma once
// Day counts and proleptic Gregorian dates, without the C library's time zone or its range of
// time_t: Palm dates run from 1904 and the program's dates count days from 1899-12-30.
#include <cstdint>

namespace qm {

constexpr int32_t kDaysFrom1899To1970 = 25569;

struct TCivilDate {
  int64_t Year = 1970;
  unsigned Month = 1;  // 1 to 12
  unsigned Day = 1;    // 1 to 31
};

// Days from 1970-01-01 to the date, negative before it.
int64_t DaysFromCivil(const TCivilDate& date);

// The date `days` after 1970-01-01.
TCivilDate CivilFromDays(int64_t days);

}  // namespace qm
