// The play state as the tests see it: every global a chapter start puts back,
// listed once, with what the tests do with them all:
// - a copy taken at the test program's start, before any test and without any
//   reset (the values the globals are defined with), put back for every test;
// - every one of them set to a value no start gives it (a game played to the
//   end could leave any of them anywhere);
// - a snapshot: one hash per global (per element of a table), compared name by
//   name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace support {

// One entry per global (per element of a table), its bytes hashed.
struct Snapshot {
  std::map<std::string, std::uint64_t> values;

  template <class T>
  void add(const std::string& name, const T& v) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      bytes(name, &v, sizeof v);
    } else if constexpr (std::is_array_v<T>) {
      for (std::size_t i = 0; i < std::extent_v<T>; ++i) add(name + "[" + std::to_string(i) + "]", v[i]);
    } else {
      one(name, v);
    }
  }

  void bytes(const std::string& name, const void* data, std::size_t size);
  void one(const std::string& name, const std::wstring& t);
  void one(const std::string& name, const LineList& list);
  void one(const std::string& name, const std::deque<std::int32_t>& q);
  void one(const std::string& name, const std::deque<FadeSubtitle>& q);
  void one(const std::string& name, const std::unique_ptr<Subtitle>& s);
  void one(const std::string& name, const MusicChannel& c);
  void one(const std::string& name, const PointBgm& p);
  void one(const std::string& name, const GameMenuRun& r);
  // The sprites by what they show: their records and the frames they show.
  void one(const std::string& name, const std::vector<std::unique_ptr<Sprite>>& list);
  template <class T>
  void one(const std::string& name, const std::vector<T>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) add(name + "[" + std::to_string(i) + "]", v[i]);
  }
};

// The names of the entries that differ, or that one side lacks; empty when the
// two agree.
std::string differences(const Snapshot& expected, const Snapshot& found);

// The names of the play-state globals, as the code names them.
const std::vector<std::string>& play_state_names();
// Adds every play-state global to the snapshot.
void add_play_state(Snapshot& s);
Snapshot play_state_snapshot();

// Takes the copy of the play state as it is now; the test program does so once,
// at its start, before any test runs.
void remember_program_start_play_state();
// Puts the play state back to that copy (taken now if it was not taken yet).
void restore_program_start_play_state();
// Sets every play-state global (every element of every table) to a value that
// neither the definitions nor start-up give it.
void spoil_play_state();

}  // namespace support
