#include "util/Calendar.h"

namespace qm {

// Both directions count in 400-year eras of 146097 days starting on 0000-03-01, so that the
// leap day is the last day of a year and needs no special case.
constexpr int64_t kDaysPerEra = 146097;
constexpr int64_t kDaysFromEraStartTo1970 = 719468;

int64_t DaysFromCivil(const TCivilDate& date) {
  const int64_t y = date.Year - (date.Month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t day_of_year =
      (153 * (date.Month > 2 ? date.Month - 3 : date.Month + 9) + 2) / 5 + date.Day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * kDaysPerEra + day_of_era - kDaysFromEraStartTo1970;
}

TCivilDate CivilFromDays(int64_t days) {
  days += kDaysFromEraStartTo1970;
  const int64_t era = (days >= 0 ? days : days - (kDaysPerEra - 1)) / kDaysPerEra;
  const unsigned day_of_era = static_cast<unsigned>(days - era * kDaysPerEra);
  const unsigned year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned mp = (5 * day_of_year + 2) / 153;
  TCivilDate date;
  date.Day = day_of_year - (153 * mp + 2) / 5 + 1;
  date.Month = mp < 10 ? mp + 3 : mp - 9;
  date.Year = static_cast<int64_t>(year_of_era) + era * 400 + (date.Month <= 2 ? 1 : 0);
  return date;
}

}  // namespace qm
