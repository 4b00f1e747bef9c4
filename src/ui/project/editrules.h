#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace snap {

// The rules of the task and profile editors that need no window: how the levels radios map to
// the record, where a new task's address comes from, the kilobyte unit of the profile sizes
// and which icon strip suits a background.

// The three "Followed links" radios.
enum class LevelsChoice { ThisPageOnly, ThisPageAnd, AllLevels };

// The radio a levels value selects: 0 "This page only", -1 "All levels", n > 0 "This page
// and". Any other negative value selects none (the radios stay as they were).
[[nodiscard]] std::optional<LevelsChoice> ChoiceOfLevels(int32_t levels);

// The levels value of a radio; "This page and" takes the count box's digits (empty gives 0).
[[nodiscard]] int32_t LevelsOfChoice(LevelsChoice choice, std::string_view countDigits);

// The starting address a new task is offered: the address waiting in the drop box, else the
// clipboard's text when it starts with "http" once leading blanks are skipped (any case; the
// text is taken as it is, blanks included), else the record's own address.
[[nodiscard]] std::string NewTaskStartAddress(std::string_view recordAddress,
                                              std::string_view droppedUrl,
                                              std::optional<std::string_view> clipboardText);

// Profile file sizes are stored in bytes and edited in whole kilobytes.
[[nodiscard]] uint32_t KilobytesOfBytes(uint32_t bytes);
[[nodiscard]] uint32_t BytesOfKilobytes(uint32_t kilobytes);

// The value of a digits-only box: its decimal number, 0 when empty, at most maxValue.
[[nodiscard]] int64_t NumberOfDigits(std::string_view digits, int64_t maxValue);

// The dark-background icon strip is used when the background's red, green and blue add up to
// less than 300.
[[nodiscard]] bool PrefersDarkStrip(int red, int green, int blue);

// A UTF-8 text cut to at most maxBytes bytes without splitting a character.
[[nodiscard]] std::string_view CutUtf8(std::string_view text, size_t maxBytes);

}  // namespace snap
