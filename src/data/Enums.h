#pragma once
// The enumerations that type a level segment: enemy type, bow type and obstacle kind.
// In memory they are 32-bit values; in the data files they are written by name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Enemy type: picks the enemy's sprite set and adds (level + type) x 10 to its health.
enum class ENEMYTYPE : int32_t { E1 = 0, E2, E3, E4, E5, E6, E7, E8, E9, E10, E11, E12 };

// Bow type of a segment. Carried in the level data; nothing in play looks at it yet.
enum class BOWTYPE : int32_t { B1 = 0, B2, B3, B4 };

// Obstacle between the two archers. Kind k other than NONE uses obstacle template k - 1.
enum class CNV : int32_t {
    NONE = 0,
    LUOICUA = 1,   // saw blade on a vertical track
    THANHGO = 2,   // wooden bar
    XICH = 3,      // chain
    LUOICUA2 = 4,  // pair of saw blades moving in opposition
};

// Names and wording for each enumeration, used by the loaders and their error messages.
template <class E>
struct EnumInfo;

template <>
struct EnumInfo<ENEMYTYPE> {
    static constexpr std::array<std::string_view, 12> names{"E1", "E2", "E3", "E4",  "E5",  "E6",
                                                            "E7", "E8", "E9", "E10", "E11", "E12"};
    static constexpr std::string_view what = "enemy type";
    static constexpr std::string_view expected = "E1..E12";
};

template <>
struct EnumInfo<BOWTYPE> {
    static constexpr std::array<std::string_view, 4> names{"B1", "B2", "B3", "B4"};
    static constexpr std::string_view what = "bow type";
    static constexpr std::string_view expected = "B1..B4";
};

template <>
struct EnumInfo<CNV> {
    static constexpr std::array<std::string_view, 5> names{"NONE", "LUOICUA", "THANHGO", "XICH",
                                                           "LUOICUA2"};
    static constexpr std::string_view what = "obstacle kind";
    static constexpr std::string_view expected = "NONE, LUOICUA, THANHGO, XICH, LUOICUA2";
};

// Number of values of an enumeration (they run from 0 without gaps).
template <class E>
constexpr int32_t enumCount() {
    return static_cast<int32_t>(EnumInfo<E>::names.size());
}

template <class E>
constexpr int32_t enumValue(E e) {
    return static_cast<int32_t>(e);
}

// True when e holds one of the named values (a cast from a stray integer may not).
template <class E>
constexpr bool isValidEnum(E e) {
    return enumValue(e) >= 0 && enumValue(e) < enumCount<E>();
}

// The file name of a value, e.g. "E3" or "LUOICUA"; empty for a value out of range.
template <class E>
constexpr std::string_view enumName(E e) {
    if (!isValidEnum(e)) return {};
    return EnumInfo<E>::names[static_cast<std::size_t>(enumValue(e))];
}

// The value of a file name; names are matched exactly (case matters).
template <class E>
constexpr std::optional<E> enumFromName(std::string_view name) {
    for (std::size_t i = 0; i < EnumInfo<E>::names.size(); ++i) {
        if (EnumInfo<E>::names[i] == name) return static_cast<E>(static_cast<int32_t>(i));
    }
    return std::nullopt;
}
