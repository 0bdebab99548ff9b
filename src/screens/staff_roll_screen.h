// The staff-roll screen's tables and pieces that tests look at.
#pragma once

#include <string>

// The images a chapter's staff roll shows.
struct StaffRollImages {
  const wchar_t* staff;             // graph slot 2
  int strips;                       // staff strips before the cast roll
  const wchar_t* cast;              // graph slot 3, or null: no cast roll
  int cast_rows, cast_row_height;
  const wchar_t* cast_more;         // graph slot 5: rows following those of `cast`
  int cast_more_rows, cast_more_row_height;
  const wchar_t* cast_end;          // graph slot 4: shown below the rows
};

// The background of a staff roll: mode 0 by chapter, mode 1 the ending's.
const wchar_t* staff_roll_background(int mode, const std::wstring& chapter);
const StaffRollImages& staff_roll_images(const std::wstring& chapter);
// Whether the publisher's strip follows the cast roll.
bool staff_roll_shows_publisher(const std::wstring& chapter, int ending);
