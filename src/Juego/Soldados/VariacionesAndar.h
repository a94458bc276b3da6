// Walk variations: the named styles in which a standing character walks, idles and turns, as the
// animation codes of the pedestrian motor's own list that it plays for each.
#pragma once

#include <cstdint>

// Per variation, the motor's codes: two walks, the idle, two turns toward a heading (below and from
// 110 degrees) and two turns in place (medium and large). 0 in columns 3 to 6: the motor's default.
constexpr int32_t kNumVariacionesAndar = 7;
extern const int32_t TablaVariacionesAndar[kNumVariacionesAndar][7];

// The index of the named variation, without case; 0 (normal) for any other name.
int32_t GetVariacionAndar(const char* nombre);

// Column 0 to 6 of a variation's row; the index must be one GetVariacionAndar gives.
namespace VariacionAndar {
inline int32_t GetAnim0(int32_t i) { return TablaVariacionesAndar[i][0]; }
inline int32_t GetAnim1(int32_t i) { return TablaVariacionesAndar[i][1]; }
inline int32_t GetAnim2(int32_t i) { return TablaVariacionesAndar[i][2]; }
inline int32_t GetAnim3(int32_t i) { return TablaVariacionesAndar[i][3]; }
inline int32_t GetAnim4(int32_t i) { return TablaVariacionesAndar[i][4]; }
inline int32_t GetAnim5(int32_t i) { return TablaVariacionesAndar[i][5]; }
inline int32_t GetAnim6(int32_t i) { return TablaVariacionesAndar[i][6]; }
} // namespace VariacionAndar
