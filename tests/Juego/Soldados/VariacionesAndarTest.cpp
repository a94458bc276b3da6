// The walk variations: names to indices, and the columns the pedestrian motor reads.
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Soldados/VariacionesAndar.h"

#include <gtest/gtest.h>

// The lookup compares whole names and ignores case: "variacion_andar_preso" gives 6, while the
// same name with one more letter, or the bare prefix, falls back to 0.
TEST(VariacionesAndar, LosNombresDanSuIndiceSinMayusculasYLoDemasEsNormal) {
    struct Caso {
        const char* nombre;
        int32_t indice;
    };
    for (const Caso c : {Caso{"VARIACION_ANDAR_NORMAL", 0}, Caso{"VARIACION_ANDAR_CON_CAJA_PUERTO", 4},
                         Caso{"VARIACION_ANDAR_MARCIAL", 5}, Caso{"variacion_andar_preso", 6},
                         Caso{"VARIACION_ANDAR", 0}, Caso{"", 0}, Caso{"VARIACION_ANDAR_PRESOS", 0}})
        EXPECT_EQ(GetVariacionAndar(c.nombre), c.indice) << c.nombre;
    // A null name is a valid argument and gives the same index as an unknown one.
    EXPECT_EQ(GetVariacionAndar(nullptr), 0);
}

TEST(VariacionesAndar, LaCajaNoTieneGirosPropiosYElMotorLeeLaTabla) {
    const int32_t caja = GetVariacionAndar("VARIACION_ANDAR_CON_CAJA_PUERTO");
    // The column getters share one signature, so a loop over function pointers checks the four
    // columns that must stay 0 for this variation.
    for (int32_t (*col)(int32_t) :
         {VariacionAndar::GetAnim3, VariacionAndar::GetAnim4, VariacionAndar::GetAnim5, VariacionAndar::GetAnim6})
        EXPECT_EQ(col(caja), 0);
    EXPECT_EQ(VariacionAndar::GetAnim0(caja), 61);
    const int32_t preso = GetVariacionAndar("VARIACION_ANDAR_PRESO");
    EXPECT_EQ(VariacionAndar::GetAnim2(preso), 35);
    for (int32_t v = 0; v < kNumVariacionesAndar; v++)
        for (int32_t c = 0; c < 7; c++) EXPECT_EQ(MotorPeaton::CodigoVariacion(v, c), TablaVariacionesAndar[v][c]);
    // The literal 7 has to stay past the last row, so adding a variation to the table means
    // raising it here.
    EXPECT_EQ(MotorPeaton::CodigoVariacion(7, 0), 0) << "outside the table: the motor's default";
}
